/* A host that loads the replay library as a host loads the real one, by path at run time, and
 * runs the steps its arguments name, printing one line per step:
 *
 *   load PATH          OrvReplayLoadSnapshot: "load 0", or "load 1 MESSAGE"
 *   call NAME          one export on two prefilled buffers: "NAME VALUE" (hex of the bytes
 *                      written, "null" when none were; the flag in decimal)
 *   null NAME          a buffer export handed a null buffer: "null NAME returned"
 *   codepage           OrvReplayAnsiCodePage: "codepage N"
 *   short-message PATH OrvReplayLoadSnapshot with an 8-byte message buffer: "short N HEX", the
 *                      status and the buffer's 8 bytes
 *   threads A B ROUNDS threads calling every export while the main thread switches between the
 *                      snapshots A and B: "threads ok", or the first call that saw neither
 *   variable-utf16 HEX (Windows) sets ORV_SNAPSHOT to the UTF-16 code units HEX (four digits
 *                      each), which may be no valid UTF-16: "variable set"
 *
 * usage: replay_host LIBRARY STEP... (exit status 1 when a step cannot be run) */
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <pthread.h>
#endif

#include "OrvNativeSupportReplay.h"

enum { kBufferSize = 32, kGuardSize = 32, kExportCount = 12, kThreadCount = 8 };

static const char* const kExportNames[kExportCount] = {
    "GetBindingBios",     "GetBindingHardDrive",    "GetBindingMacAddress", "GetBindingMotherBoard",
    "GetBindingProcessor", "GetBindingUserName",    "GetBindingVideo",      "GetBindingWindows",
    "GetDisplayComputerName", "GetDisplayLocalIpV4", "GetDisplayUserName",  "IsVirtualMachine"};

/* The library, as the host reaches it. */
struct Library {
  OrvBufferExport buffers[kExportCount - 1];
  OrvFlagExport flag;
  OrvReplayLoadSnapshotExport load;
  OrvReplayAnsiCodePageExport codePage;
};

static struct Library library;

static void Fail(const char* what, const char* detail) {
  fprintf(stderr, "replay_host: %s%s\n", what, detail);
  exit(1);
}

/* Function pointers and object pointers differ in C: an export's address is copied into the
 * caller's function pointer as bytes. Returns 0 when the library has no such export. */
#ifdef _WIN32
static int FindExport(void* module, const char* name, void* pointer) {
  FARPROC found = GetProcAddress((HMODULE)module, name);
  memcpy(pointer, &found, sizeof found);
  return found != NULL;
}
static void* OpenLibrary(const char* path) { return (void*)LoadLibraryA(path); }
static const char* OpenError(void) { return ""; }
#else
static int FindExport(void* module, const char* name, void* pointer) {
  void* found = dlsym(module, name);
  memcpy(pointer, &found, sizeof found);
  return found != NULL;
}
static void* OpenLibrary(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
static const char* OpenError(void) { return dlerror(); }
#endif

static void LoadLibraryExports(const char* path) {
  void* module = OpenLibrary(path);
  if (module == NULL) {
    fprintf(stderr, "replay_host: cannot load %s %s\n", path, OpenError());
    exit(1);
  }
  for (int i = 0; i < kExportCount - 1; ++i) {
    if (!FindExport(module, kExportNames[i], &library.buffers[i])) Fail("export missing: ", kExportNames[i]);
  }
  if (!FindExport(module, kExportNames[kExportCount - 1], &library.flag)) Fail("export missing: ", kExportNames[kExportCount - 1]);
  if (!FindExport(module, "OrvReplayLoadSnapshot", &library.load) ||
      !FindExport(module, "OrvReplayAnsiCodePage", &library.codePage)) {
    Fail("not the replay library: ", path);
  }
}

static int ExportIndex(const char* name) {
  for (int i = 0; i < kExportCount; ++i) {
    if (strcmp(kExportNames[i], name) == 0) return i;
  }
  Fail("no such export: ", name);
  return -1;
}

/* An export's value as text, found as a careful host finds it: two calls on buffers prefilled
 * with different patterns; a byte that kept its prefill both times was not written. Returns 0
 * when the export misbehaved (wrote past byte 31, or gave two different answers). */
static int ExportValue(int index, char* text, size_t textSize) {
  if (index == kExportCount - 1) {
    snprintf(text, textSize, "%u", library.flag());
    return 1;
  }
  unsigned char first[kBufferSize + kGuardSize];
  unsigned char second[kBufferSize + kGuardSize];
  memset(first, 0xA5, sizeof first);
  memset(second, 0x5A, sizeof second);
  library.buffers[index](first);
  library.buffers[index](second);
  int last = -1;
  for (int i = 0; i < kBufferSize + kGuardSize; ++i) {
    const int written = first[i] != 0xA5 || second[i] != 0x5A;
    if (!written) continue;
    if (i >= kBufferSize || first[i] != second[i]) return 0;
    last = i;
  }
  if (last < 0) {
    snprintf(text, textSize, "null");
    return 1;
  }
  /* A binding is all 32 bytes; a display text the run from byte 0 to the last one written. */
  const int count = strncmp(kExportNames[index], "GetBinding", 10) == 0 ? kBufferSize : last + 1;
  for (int i = 0; i < count && (size_t)(2 * i + 2) < textSize; ++i) snprintf(text + 2 * i, 3, "%02x", first[i]);
  return 1;
}

static void PrintValue(const char* name) {
  char text[2 * kBufferSize + 1];
  if (!ExportValue(ExportIndex(name), text, sizeof text)) Fail("export misbehaved: ", name);
  printf("%s %s\n", name, text);
  fflush(stdout);
}

static void Load(const char* path) {
  char message[1024];
  memset(message, 0x7E, sizeof message);
  const int status = library.load(path, message, sizeof message);
  if (status == 0) {
    printf("load 0\n");
  } else {
    if (memchr(message, '\0', sizeof message) == NULL) Fail("the load message has no terminating zero: ", path);
    printf("load %d %s\n", status != 0, message);
  }
  fflush(stdout);
}

static void LoadWithShortMessage(const char* path) {
  char message[8];
  memset(message, 0x7E, sizeof message);
  const int status = library.load(path, message, sizeof message);
  printf("short %d ", status != 0);
  for (size_t i = 0; i < sizeof message; ++i) printf("%02x", (unsigned char)message[i]);
  printf("\n");
  fflush(stdout);
}

/* Threads calling while the machine is switched: every call must give what one of the two
 * machines gives. One call each, on a buffer prefilled as for the machines' own answers, so that
 * a switch between two calls cannot be taken for a fault. */
struct Answer {
  unsigned char buffer[kBufferSize + kGuardSize];
  unsigned flag;
};

struct Machines {
  struct Answer answers[2][kExportCount];
  int rounds;
  atomic_int running;
  atomic_int mismatch;
  char mismatchText[256];
};

static struct Machines machines;

static void CallOnce(int index, struct Answer* answer) {
  memset(answer, 0, sizeof *answer);
  if (index == kExportCount - 1) {
    answer->flag = library.flag();
  } else {
    memset(answer->buffer, 0xA5, sizeof answer->buffer);
    library.buffers[index](answer->buffer);
  }
}

static int SameAnswer(const struct Answer* a, const struct Answer* b) { return memcmp(a, b, sizeof *a) == 0; }

static void CallerRounds(void) {
  for (int round = 0; round < machines.rounds && !atomic_load(&machines.mismatch); ++round) {
    for (int i = 0; i < kExportCount; ++i) {
      struct Answer answer;
      CallOnce(i, &answer);
      if (SameAnswer(&answer, &machines.answers[0][i]) || SameAnswer(&answer, &machines.answers[1][i])) continue;
      if (atomic_exchange(&machines.mismatch, 1) == 0) {
        snprintf(machines.mismatchText, sizeof machines.mismatchText, "%s gave what neither machine gives",
                 kExportNames[i]);
      }
      break;
    }
  }
  atomic_fetch_sub(&machines.running, 1);
}

#ifdef _WIN32
static DWORD WINAPI CallerThread(LPVOID unused) {
  (void)unused;
  CallerRounds();
  return 0;
}
#else
static void* CallerThread(void* unused) {
  (void)unused;
  CallerRounds();
  return NULL;
}
#endif

static void LoadOrFail(const char* path) {
  char message[1024];
  if (library.load(path, message, sizeof message) != 0) Fail("cannot load the snapshot: ", message);
}

static void RunThreads(const char* a, const char* b, int rounds) {
  const char* paths[2] = {a, b};
  for (int m = 0; m < 2; ++m) {
    LoadOrFail(paths[m]);
    for (int i = 0; i < kExportCount; ++i) CallOnce(i, &machines.answers[m][i]);
  }
  machines.rounds = rounds;
  atomic_store(&machines.running, kThreadCount);
#ifdef _WIN32
  HANDLE threads[kThreadCount];
  for (int t = 0; t < kThreadCount; ++t) {
    threads[t] = CreateThread(NULL, 0, CallerThread, NULL, 0, NULL);
    if (threads[t] == NULL) Fail("cannot start a thread", "");
  }
#else
  pthread_t threads[kThreadCount];
  for (int t = 0; t < kThreadCount; ++t) {
    if (pthread_create(&threads[t], NULL, CallerThread, NULL) != 0) Fail("cannot start a thread", "");
  }
#endif
  unsigned switches = 0;
  while (atomic_load(&machines.running) > 0) LoadOrFail(paths[++switches % 2]);
#ifdef _WIN32
  WaitForMultipleObjects(kThreadCount, threads, TRUE, INFINITE);
  for (int t = 0; t < kThreadCount; ++t) CloseHandle(threads[t]);
#else
  for (int t = 0; t < kThreadCount; ++t) pthread_join(threads[t], NULL);
#endif
  if (atomic_load(&machines.mismatch)) {
    printf("threads mismatch: %s\n", machines.mismatchText);
  } else {
    printf("threads ok (%u switches)\n", switches);
  }
  fflush(stdout);
}

/* A value no command line or parent environment can carry: a Windows name may hold a lone
 * surrogate. */
static void SetVariableUtf16(const char* hex) {
#ifdef _WIN32
  wchar_t value[512];
  const size_t count = strlen(hex) / 4;
  if (strlen(hex) % 4 != 0 || count >= sizeof value / sizeof value[0]) Fail("not a short UTF-16 hex text: ", hex);
  for (size_t i = 0; i < count; ++i) {
    unsigned unit = 0;
    if (sscanf(hex + 4 * i, "%4x", &unit) != 1) Fail("not a UTF-16 hex text: ", hex);
    value[i] = (wchar_t)unit;
  }
  value[count] = 0;
  if (!SetEnvironmentVariableW(L"ORV_SNAPSHOT", value)) Fail("cannot set ORV_SNAPSHOT", "");
  printf("variable set\n");
  fflush(stdout);
#else
  Fail("a UTF-16 variable exists on Windows only: ", hex);
#endif
}

static const char* Argument(int argc, char** argv, int i) {
  if (i >= argc) Fail("a step lacks its argument: ", argv[i - 1]);
  return argv[i];
}

int main(int argc, char** argv) {
  if (argc < 2) Fail("usage: replay_host LIBRARY STEP...", "");
  LoadLibraryExports(argv[1]);
  for (int i = 2; i < argc; ++i) {
    const char* step = argv[i];
    if (strcmp(step, "load") == 0) {
      Load(Argument(argc, argv, ++i));
    } else if (strcmp(step, "call") == 0) {
      PrintValue(Argument(argc, argv, ++i));
    } else if (strcmp(step, "null") == 0) {
      const char* name = Argument(argc, argv, ++i);
      const int index = ExportIndex(name);
      if (index == kExportCount - 1) Fail("not a buffer export: ", name);
      library.buffers[index](NULL);
      printf("null %s returned\n", name);
      fflush(stdout);
    } else if (strcmp(step, "codepage") == 0) {
      printf("codepage %u\n", library.codePage());
      fflush(stdout);
    } else if (strcmp(step, "short-message") == 0) {
      LoadWithShortMessage(Argument(argc, argv, ++i));
    } else if (strcmp(step, "variable-utf16") == 0) {
      SetVariableUtf16(Argument(argc, argv, ++i));
    } else if (strcmp(step, "threads") == 0) {
      const char* a = Argument(argc, argv, ++i);
      const char* b = Argument(argc, argv, ++i);
      RunThreads(a, b, atoi(Argument(argc, argv, ++i)));
    } else {
      Fail("unknown step: ", step);
    }
  }
  return 0;
}
