#include "diff/snapshot_diff.h"

#include "explain/explain.h"
#include "explain/trace_format.h"
#include "platform/emulated/export_sections.h"
#include "hex_codec.h"
#include "bounded_file.h"
#include "file_path.h"
#include "snapshot_json.h"

namespace orv::probe {
namespace {

bool SameValue(const ExportResult& a, const ExportResult& b) {
  return a.notRecorded == b.notRecorded && a.written == b.written && a.flag == b.flag;
}

std::string GatheredText(const std::optional<Bytes>& gathered) {
  return gathered ? CountedText(*gathered) : std::string("nothing");
}

Json GatheredJson(const std::optional<Bytes>& gathered) {
  return gathered ? Json(EncodeHex(*gathered, HexCase::Lower)) : Json(nullptr);
}

const Json* Member(const Json& document, std::string_view name) {
  const auto it = document.find(std::string(name));
  return it == document.end() ? nullptr : &*it;
}

std::vector<MemberDifference> SectionDifferences(std::string_view exportName, const LoadedSnapshot& before,
                                                 const LoadedSnapshot& after) {
  std::vector<MemberDifference> differences;
  const SnapshotSections sections = ExportSections(exportName);
  for (std::size_t i = 0; i < kSnapshotSectionCount; ++i) {
    const auto section = static_cast<SnapshotSection>(i);
    if (!sections.Has(section)) continue;
    const std::string_view name = SnapshotSectionName(section);
    AppendMemberDifferences(std::string(name), Member(before.document.get(), name), Member(after.document.get(), name), differences);
  }
  return differences;
}

}  // namespace

std::optional<LoadedSnapshot> LoadSnapshotWithTree(const std::string& path, std::string& error) {
  SnapshotLoadResult loaded = LoadSnapshotFile(path);
  if (!loaded.snapshot) {
    error = loaded.error;
    return std::nullopt;
  }
  // Valid as a snapshot, so the same bytes parse as JSON (unless the file changed meanwhile).
  const BoundedFileRead file = ReadBoundedFile(path, kMaxSnapshotFileSize);
  JsonParseResult tree = ParseJsonDocument(file.bytes);
  if (file.fault != FileReadFault::None || !tree.ok) {
    error = ShownPath(path) + ": " + (file.fault != FileReadFault::None ? "cannot read the file" : tree.error);
    return std::nullopt;
  }
  return LoadedSnapshot{std::move(*loaded.snapshot), std::move(tree.document)};
}

std::vector<ExportComparison> CompareSnapshots(const LoadedSnapshot& before, const LoadedSnapshot& after) {
  std::vector<ExportExplanation> a = ExplainSnapshot(before.model);
  std::vector<ExportExplanation> b = ExplainSnapshot(after.model);
  std::vector<ExportComparison> comparisons;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ExportComparison c{a[i].result, b[i].result, SameValue(a[i].result, b[i].result), {}, {}, {}};
    if (!c.equal) {
      c.members = SectionDifferences(c.before.name, before, after);
      c.gatheredBefore = std::move(a[i].gathered);
      c.gatheredAfter = std::move(b[i].gathered);
    }
    comparisons.push_back(std::move(c));
  }
  return comparisons;
}

std::string FormatComparisonText(const std::vector<ExportComparison>& comparisons) {
  std::string out;
  std::string equalNames;
  for (const ExportComparison& c : comparisons) {
    if (c.equal) {
      equalNames.append(equalNames.empty() ? "" : ", ").append(c.before.name);
      continue;
    }
    out.append(c.before.name).append(" differs\n");
    out.append("  A: ").append(ResultValueText(c.before)).append("\n");
    out.append("  B: ").append(ResultValueText(c.after)).append("\n");
    if (c.before.rule != DeliveryRule::Flag && c.before.notRecorded.empty() && c.after.notRecorded.empty()) {
      out.append("  gathered A: ").append(GatheredText(c.gatheredBefore)).append("\n");
      out.append("  gathered B: ").append(GatheredText(c.gatheredAfter)).append("\n");
    }
    for (const MemberDifference& m : c.members) {
      out.append("  ").append(MemberDifferenceText(m)).append("\n");
    }
    if (c.members.empty()) out.append("  (the recorded members are the same; the recordings differ in what they name)\n");
  }
  out.append(equalNames.empty() ? "no value is equal\n" : "equal: " + equalNames + "\n");
  return out;
}

std::string FormatComparisonJson(const std::vector<ExportComparison>& comparisons) {
  Json exports = Json::object();
  bool allEqual = true;
  for (const ExportComparison& c : comparisons) {
    allEqual = allEqual && c.equal;
    Json entry = {{"equal", c.equal}, {"a", Json::parse(ResultValueJson(c.before))}, {"b", Json::parse(ResultValueJson(c.after))}};
    if (!c.equal && c.before.rule != DeliveryRule::Flag) {
      entry["gatheredA"] = GatheredJson(c.gatheredBefore);
      entry["gatheredB"] = GatheredJson(c.gatheredAfter);
    }
    entry["differences"] = Json::array();
    for (const MemberDifference& m : c.members) entry["differences"].push_back(MemberDifferenceJson(m));
    exports[std::string(c.before.name)] = std::move(entry);
  }
  return Json{{"equal", allEqual}, {"exports", std::move(exports)}}.dump(2) + "\n";
}

}  // namespace orv::probe
