#pragma once
// The disk, SCSI and storage control requests the drive source sends, and the records they
// carry, as byte offsets into byte-packed areas (the layouts Windows declares for them). The
// library never lays a struct over these bytes: fields are stored and loaded by offset, and every
// access is checked against the area's size when it compiles.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orv::drive_records {

// Control codes.
inline constexpr std::uint32_t kSmartGetVersion = 0x74080;
inline constexpr std::uint32_t kSmartRcvDriveData = 0x7C088;
inline constexpr std::uint32_t kIoctlScsiMiniport = 0x4D008;
inline constexpr std::uint32_t kIoctlScsiMiniportIdentify = 0x1B0501;  // inside the request
inline constexpr std::uint32_t kIoctlStorageQueryProperty = 0x2D1400;

inline constexpr std::uint8_t kIdentifyDevice = 0xEC;
inline constexpr std::uint8_t kIdentifyPacketDevice = 0xA1;
inline constexpr std::size_t kIdentifyBytes = 512;

// A field: where it starts and how many bytes it has.
struct Field {
  std::size_t offset;
  std::size_t size;
  [[nodiscard]] constexpr std::size_t end() const { return offset + size; }
};

// True when the fields follow one another without gap or overlap and fill `size` bytes: the
// packing of the record, checked by static_assert below.
template <std::size_t N>
constexpr bool Packed(const std::array<Field, N>& fields, std::size_t size) {
  std::size_t at = 0;
  for (const Field& f : fields) {
    if (f.offset != at) return false;
    at = f.end();
  }
  return at == size;
}

// GETVERSIONINPARAMS, the answer to SMART_GET_VERSION.
namespace get_version {
inline constexpr Field kVersion{0, 1};
inline constexpr Field kRevision{1, 1};
inline constexpr Field kReserved{2, 1};
inline constexpr Field kIdeDeviceMap{3, 1};
inline constexpr Field kCapabilities{4, 4};
inline constexpr Field kReservedWords{8, 16};
inline constexpr std::size_t kSize = 24;
static_assert(Packed(std::array{kVersion, kRevision, kReserved, kIdeDeviceMap, kCapabilities, kReservedWords}, kSize));
}  // namespace get_version

// IDEREGS, the eight ATA task-file registers.
namespace ide_regs {
inline constexpr Field kFeatures{0, 1};
inline constexpr Field kSectorCount{1, 1};
inline constexpr Field kSectorNumber{2, 1};
inline constexpr Field kCylLow{3, 1};
inline constexpr Field kCylHigh{4, 1};
inline constexpr Field kDriveHead{5, 1};
inline constexpr Field kCommand{6, 1};
inline constexpr Field kReserved{7, 1};
inline constexpr std::size_t kSize = 8;
static_assert(Packed(std::array{kFeatures, kSectorCount, kSectorNumber, kCylLow, kCylHigh, kDriveHead, kCommand, kReserved},
                     kSize));
}  // namespace ide_regs

// SENDCMDINPARAMS, 33 bytes with its one-byte data area.
namespace send_cmd_in {
inline constexpr Field kBufferSize{0, 4};
inline constexpr Field kDriveRegs{4, ide_regs::kSize};
inline constexpr Field kDriveNumber{12, 1};
inline constexpr Field kReserved{13, 3};
inline constexpr Field kReservedWords{16, 16};
inline constexpr Field kBuffer{32, 1};
inline constexpr std::size_t kSize = 33;
inline constexpr std::size_t kSizeWithoutBuffer = kBuffer.offset;  // 32
static_assert(Packed(std::array{kBufferSize, kDriveRegs, kDriveNumber, kReserved, kReservedWords, kBuffer}, kSize));
// The registers by their place in the whole record.
inline constexpr Field kSectorCount{kDriveRegs.offset + ide_regs::kSectorCount.offset, 1};
inline constexpr Field kDriveHead{kDriveRegs.offset + ide_regs::kDriveHead.offset, 1};
inline constexpr Field kCommand{kDriveRegs.offset + ide_regs::kCommand.offset, 1};
static_assert(kCommand.offset == 10 && kDriveHead.offset == 9 && kSectorCount.offset == 5);
}  // namespace send_cmd_in

// SENDCMDOUTPARAMS: a 16-byte header, then the data the drive returned.
namespace send_cmd_out {
inline constexpr Field kBufferSize{0, 4};
inline constexpr Field kDriverStatus{4, 12};  // DRIVERSTATUS: error bytes and reserved words
inline constexpr Field kBuffer{16, kIdentifyBytes};
inline constexpr std::size_t kHeaderSize = kBuffer.offset;
static_assert(Packed(std::array{kBufferSize, kDriverStatus, kBuffer}, kHeaderSize + kIdentifyBytes));
}  // namespace send_cmd_out

// SRB_IO_CONTROL, the header of every miniport request.
namespace srb_io_control {
inline constexpr Field kHeaderLength{0, 4};
inline constexpr Field kSignature{4, 8};
inline constexpr Field kTimeout{12, 4};
inline constexpr Field kControlCode{16, 4};
inline constexpr Field kReturnCode{20, 4};
inline constexpr Field kLength{24, 4};
inline constexpr std::size_t kSize = 28;
static_assert(Packed(std::array{kHeaderLength, kSignature, kTimeout, kControlCode, kReturnCode, kLength}, kSize));
}  // namespace srb_io_control

// The SMART identify request through SMART_RCV_DRIVE_DATA: the input is the SENDCMDINPARAMS
// without its data area, the output a SENDCMDOUTPARAMS with 512 bytes of identify data.
namespace smart_identify {
inline constexpr std::size_t kInputSize = send_cmd_in::kSizeWithoutBuffer;                   // 32
inline constexpr std::size_t kReplySize = send_cmd_out::kHeaderSize + kIdentifyBytes;     // 528
inline constexpr std::size_t kIdentifyOffset = send_cmd_out::kBuffer.offset;                 // 16
static_assert(kInputSize == 32 && kReplySize == 528);
}  // namespace smart_identify

// The reduced identify request of the last method: one area for request and reply, in which only
// the command register is set.
namespace smart_fallback {
inline constexpr std::size_t kAreaSize = 545;
inline constexpr std::size_t kInputSize = send_cmd_in::kSize;  // 33
inline constexpr std::size_t kIdentifyOffset = send_cmd_out::kBuffer.offset;  // 16
static_assert(kIdentifyOffset + kIdentifyBytes <= kAreaSize && kInputSize <= kAreaSize);
}  // namespace smart_fallback

// The miniport identify request: SRB_IO_CONTROL, then SENDCMDINPARAMS as the request and
// SENDCMDOUTPARAMS as the reply, in one area.
namespace miniport_identify {
inline constexpr std::size_t kAreaSize = 557;
inline constexpr std::size_t kCommandOffset = srb_io_control::kSize;  // 28
inline constexpr std::size_t kInputSize = kCommandOffset + send_cmd_in::kSizeWithoutBuffer;  // 60
inline constexpr std::size_t kIdentifyOffset = kCommandOffset + send_cmd_out::kHeaderSize;  // 44
inline constexpr std::uint32_t kLength = 529;  // the SRB's data length: SENDCMDOUTPARAMS and its 512 bytes, plus one
inline constexpr std::uint32_t kTimeoutSeconds = 10000;
// Identify byte 54, the first of the model number (word 27): zero in a reply with no drive.
inline constexpr std::size_t kModelFirstByte = kIdentifyOffset + 54;  // 98
static_assert(kInputSize == 60 && kIdentifyOffset == 44 && kModelFirstByte == 98);
static_assert(kIdentifyOffset + kIdentifyBytes <= kAreaSize);
}  // namespace miniport_identify

// STORAGE_PROPERTY_QUERY for the standard device property: all zero.
namespace storage_query {
inline constexpr Field kPropertyId{0, 4};
inline constexpr Field kQueryType{4, 4};
inline constexpr Field kAdditionalParameters{8, 4};
inline constexpr std::size_t kSize = 12;
static_assert(Packed(std::array{kPropertyId, kQueryType, kAdditionalParameters}, kSize));
inline constexpr std::size_t kReplySize = 10000;
}  // namespace storage_query

// STORAGE_DEVICE_DESCRIPTOR: the one field the library reads.
namespace storage_descriptor {
inline constexpr Field kSerialNumberOffset{24, 4};
}  // namespace storage_descriptor

// Little-endian stores and loads at a field's place in an area whose size only the caller knows:
// the caller has checked that the field (at most 4 bytes) lies inside it.
constexpr void StoreAt(std::span<std::uint8_t> area, Field f, std::uint32_t value) {
  for (std::size_t i = 0; i < f.size; ++i) area[f.offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

[[nodiscard]] constexpr std::uint32_t LoadAt(std::span<const std::uint8_t> area, Field f) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < f.size; ++i) value |= std::uint32_t{area[f.offset + i]} << (8 * i);
  return value;
}

// The same on a fixed area, checked against its size when compiled.
template <Field F, std::size_t N>
constexpr void Store(std::array<std::uint8_t, N>& area, std::uint32_t value) {
  static_assert(F.end() <= N && F.size <= 4);
  StoreAt(area, F, value);
}

template <Field F, std::size_t N>
[[nodiscard]] constexpr std::uint32_t Load(const std::array<std::uint8_t, N>& area) {
  static_assert(F.end() <= N && F.size <= 4);
  return LoadAt(area, F);
}

}  // namespace orv::drive_records
