/* OrvNativeSupportReplay: the twelve exports of OrvNativeSupportX64.h, answering from a machine
 * snapshot (docs/snapshot-format.md) instead of the machine, for a host's own tests. It is never
 * shipped with an application: it gives whatever values the snapshot says.
 *
 * The snapshot is the file named by the environment variable ORV_SNAPSHOT, read at the first
 * export call unless OrvReplayLoadSnapshot loaded one before. When there is no usable snapshot,
 * or an export's facts are not among the sections the snapshot records, the export writes one
 * line starting "OrvNativeSupportReplay: " to standard error and ends the process with exit
 * status 70: a test must never pass on a "no component" answer the machine never gave.
 *
 * A host tells this library from the real one by its export OrvReplayAnsiCodePage, which the
 * real one never has. */
#ifndef ORV_NATIVE_SUPPORT_REPLAY_H
#define ORV_NATIVE_SUPPORT_REPLAY_H

#include "OrvNativeSupportX64.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Loads the snapshot file at utf8Path and makes it the machine every later export call answers
 * from; a call already running on another thread finishes with the machine it started with.
 * Returns 0 on success. Otherwise (running out of memory included) returns non-zero, keeps the
 * machine loaded before (if any) and, when messageSize > 0, writes the loader's message into
 * message: UTF-8, with each byte of the path that is not part of a UTF-8 character shown as
 * \xNN, cut to fit before a character and always ended by a zero byte. */
ORV_NATIVE_SUPPORT_API int OrvReplayLoadSnapshot(const char* utf8Path, char* message, unsigned messageSize);

/* The loaded snapshot's ANSI code page (what GetACP() gives with the real library), in which the
 * display texts are written: its ansiCodePage section, or the format's default, 1252, when that
 * was not recorded (the code page the texts are then written in), so it never stops the host. */
ORV_NATIVE_SUPPORT_API unsigned int OrvReplayAnsiCodePage(void);

typedef int (*OrvReplayLoadSnapshotExport)(const char* utf8Path, char* message, unsigned messageSize);
typedef unsigned int (*OrvReplayAnsiCodePageExport)(void);

#ifdef __cplusplus
}
#endif

#endif
