/*
 * Sits between the code under test and an inner WmiQuery. References and strings enter the held
 * sets when a call hands them out and leave them in Release and FreeString; the calls in between
 * check their arguments against those sets. A misused argument is noted in faults but the call
 * still goes through, so one run can show several. After the run a test reads the journal, the
 * faults and the two held counts, which are zero when everything was given back.
 */
#pragma once
// A WmiQuery in front of another that writes down every call in order, counts the references
// and strings handed out and not yet given back, notices one given back twice or never made,
// and can run out of memory at the k-th COM string it is asked to make.

#include <map>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/wmi_query.h"

namespace orv::test {

class JournaledWmiQuery final : public WmiQuery {
 public:
  // Kept by reference, so the inner query must outlive this object.
  explicit JournaledWmiQuery(const WmiQuery& inner) : inner_(inner) {}

  // 1 for the first string made (MakeString or WidenString), 2 for the second...; 0: never.
  int failStringAt = 0;

  mutable std::vector<std::string> journal;
  mutable std::vector<std::string> faults;  // misuse seen: empty when every rule was kept

  [[nodiscard]] std::size_t referencesHeld() const { return references_.size(); }
  [[nodiscard]] std::size_t stringsHeld() const { return strings_.size(); }

  WmiReference CreateLocator() const override {
    return Handed("CreateLocator", inner_.CreateLocator());
  }
  WmiReference Connect(WmiReference locator, WmiString nameSpace) const override {
    Using(locator, "Connect");
    UsingString(nameSpace, "Connect");
    return Handed("Connect", inner_.Connect(locator, nameSpace));
  }
  bool SetBlanket(WmiReference services) const override {
    Using(services, "SetBlanket");
    const bool ok = inner_.SetBlanket(services);
    journal.push_back(std::string("SetBlanket: ") + (ok ? "set" : "failed"));
    return ok;
  }
  WmiReference RunQuery(WmiReference services, WmiString language, WmiString text) const override {
    Using(services, "RunQuery");
    UsingString(language, "RunQuery");
    UsingString(text, "RunQuery");
    return Handed("RunQuery", inner_.RunQuery(services, language, text));
  }
  WmiReference NextObject(WmiReference enumerator) const override {
    Using(enumerator, "NextObject");
    return Handed("NextObject", inner_.NextObject(enumerator));
  }
  bool ReadProperty(WmiReference object, const char16_t* name, WmiValueSink& sink) const override {
    Using(object, "ReadProperty");
    // Journaled before forwarding, so the entry stands even if the inner query or the sink throws.
    journal.push_back("ReadProperty " + Narrow(name));
    return inner_.ReadProperty(object, name, sink);
  }
  void Release(WmiInterface kind, WmiReference reference) const noexcept override {
    journal.push_back(std::string("Release ") + KindName(kind));
    // A reference not held stops here and the inner query never sees it: releasing one twice gives
    // two journal lines, one fault and one inner release.
    if (references_.erase(reference.raw) == 0) {
      faults.push_back(std::string("released a ") + KindName(kind) + " not held");
      return;
    }
    inner_.Release(kind, reference);
  }
  WmiString MakeString(const char16_t* text) const override {
    const std::string shown = Narrow(text);
    // Counts before the inner query is asked, so a scripted failure leaves no string behind to
    // free.
    Allocating(shown);
    return Made(shown, inner_.MakeString(text));
  }
  WmiString WidenString(const char* text) const override {
    Allocating(text);
    // Journaled as MakeString too; the journal does not tell the two calls apart.
    return Made(text, inner_.WidenString(text));
  }
  void FreeString(WmiString text) const noexcept override {
    const auto found = strings_.find(text.raw);
    if (found == strings_.end()) {
      faults.push_back("freed a string not held");
      return;
    }
    // The text must be read before the erase, which invalidates found. A string not held leaves a
    // fault but no journal line, unlike Release.
    journal.push_back("FreeString " + found->second);
    strings_.erase(found);
    inner_.FreeString(text);
  }

 private:
  static const char* KindName(WmiInterface kind) {
    switch (kind) {
      case WmiInterface::Locator: return "locator";
      case WmiInterface::Services: return "services";
      case WmiInterface::Enumerator: return "enumerator";
      case WmiInterface::Object: return "object";
    }
    return "?";
  }
  template <class Char>
  static std::string Narrow(const Char* text) {
    std::string out;
    // Keeps the low byte of each unit: ASCII reads unchanged, while U+0141 would show as "A".
    for (; *text != 0; ++text) out += static_cast<char>(*text);
    return out;
  }
  WmiReference Handed(const std::string& call, WmiReference made) const {
    journal.push_back(call + (made.held() ? ": made" : ": none"));
    // Only a held reference is tracked, so a "none" answer needs no Release.
    if (made.held()) references_.insert(made.raw);
    return made;
  }
  void Using(WmiReference reference, const char* call) const {
    if (references_.count(reference.raw) == 0) faults.push_back(std::string(call) + " on a reference not held");
  }
  void UsingString(WmiString text, const char* call) const {
    if (strings_.count(text.raw) == 0) faults.push_back(std::string(call) + " with a string not held");
  }
  void Allocating(const std::string& text) const {
    // With failStringAt 2 the first string is made, the second throws, and the third is made
    // again. The count starts at 1, so 0 never matches.
    if (++stringsMade_ == failStringAt) {
      journal.push_back("MakeString " + text + ": out of memory");
      throw std::bad_alloc();
    }
  }
  WmiString Made(const std::string& text, WmiString made) const {
    journal.push_back("MakeString " + text);
    strings_.emplace(made.raw, text);
    return made;
  }

  const WmiQuery& inner_;
  mutable std::set<void*> references_;
  mutable std::map<void*, std::string> strings_;
  mutable int stringsMade_ = 0;
};

}  // namespace orv::test
