#include <algorithm>
#include <string>

#include "explain/trace_format.h"
#include "explain/tracing_platform.h"
#include "hex_codec.h"

namespace orv::probe {
namespace {

// A wide text in quotes: printable ASCII as itself, a quote or backslash after a backslash, and
// every other code unit as \uXXXX.
std::string QuotedWide(std::u16string_view text) {
  std::string out = "\"";
  for (const char16_t unit : text) {
    if (unit == u'"' || unit == u'\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(unit));
    } else if (unit >= 0x20 && unit < 0x7F) {
      out.push_back(static_cast<char>(unit));
    } else {
      out.append("\\u");
      AppendHexByte(out, static_cast<std::uint8_t>(unit >> 8), HexCase::Upper);
      AppendHexByte(out, static_cast<std::uint8_t>(unit & 0xFF), HexCase::Upper);
    }
  }
  return out + "\"";
}

std::string Made(WmiReference reference, const char* made) { return reference.held() ? made : "fails"; }

// Passes a value on to the source's sink and keeps how it looked for the trace.
class TracingSink final : public WmiValueSink {
 public:
  explicit TracingSink(WmiValueSink& inner) : inner_(inner) {}
  void Take(WmiValueKind kind, std::u16string_view stored) override {
    switch (kind) {
      case WmiValueKind::Text: answer = "VT_BSTR " + QuotedWide(stored); break;
      case WmiValueKind::Null: answer = "VT_NULL"; break;
      case WmiValueKind::Other: answer = "a value of another type"; break;
    }
    inner_.Take(kind, stored);
  }
  std::string answer = "succeeds without a value";

 private:
  WmiValueSink& inner_;
};

}  // namespace

WmiReference TracingWmiQuery::CreateLocator() const {
  const WmiReference locator = inner_.CreateLocator();
  trace_.push_back({"CoCreateInstance WbemLocator, in-process", Made(locator, "a locator")});
  return locator;
}

WmiReference TracingWmiQuery::Connect(WmiReference locator, WmiString nameSpace) const {
  const WmiReference services = inner_.Connect(locator, nameSpace);
  trace_.push_back({"IWbemLocator::ConnectServer " + QuotedWide(TextOf(nameSpace)), Made(services, "connected")});
  return services;
}

bool TracingWmiQuery::SetBlanket(WmiReference services) const {
  const bool ok = inner_.SetBlanket(services);
  trace_.push_back({"CoSetProxyBlanket NTLM, call level, impersonate", ok ? "set" : "fails"});
  return ok;
}

WmiReference TracingWmiQuery::RunQuery(WmiReference services, WmiString language, WmiString text) const {
  const WmiReference enumerator = inner_.RunQuery(services, language, text);
  trace_.push_back({"IWbemServices::ExecQuery " + QuotedWide(TextOf(language)) + " " + QuotedWide(TextOf(text)),
                    Made(enumerator, "an enumerator")});
  return enumerator;
}

WmiReference TracingWmiQuery::NextObject(WmiReference enumerator) const {
  const WmiReference object = inner_.NextObject(enumerator);
  trace_.push_back({"IEnumWbemClassObject::Next, no time limit, 1 object",
                    object.held() ? "one object" : "none: the enumeration ends"});
  return object;
}

bool TracingWmiQuery::ReadProperty(WmiReference object, const char16_t* name, WmiValueSink& sink) const {
  TracingSink traced(sink);
  const bool ok = inner_.ReadProperty(object, name, traced);
  trace_.push_back({"IWbemClassObject::Get " + QuotedWide(name), ok ? traced.answer : "fails"});
  return ok;
}

void TracingWmiQuery::Release(WmiInterface kind, WmiReference reference) const noexcept {
  inner_.Release(kind, reference);
}

WmiString TracingWmiQuery::MakeString(const char16_t* text) const {
  return Remember(inner_.MakeString(text), text);
}

WmiString TracingWmiQuery::WidenString(const char* text) const {
  const std::string_view narrow(text);
  return Remember(inner_.WidenString(text), std::u16string(narrow.begin(), narrow.end()));
}

void TracingWmiQuery::FreeString(WmiString text) const noexcept {
  texts_.erase(text.raw);
  inner_.FreeString(text);
}

WmiString TracingWmiQuery::Remember(WmiString made, std::u16string text) const {
  try {
    texts_[made.raw] = std::move(text);
  } catch (...) {
    inner_.FreeString(made);  // the trace could not keep it; the string must not be stranded
    throw;
  }
  return made;
}

std::u16string TracingWmiQuery::TextOf(WmiString text) const {
  const auto found = texts_.find(text.raw);
  return found == texts_.end() ? std::u16string() : found->second;
}

void TracingAnsiConversion::ConvertToAnsi(const char16_t* text, std::span<std::uint8_t> out) const {
  inner_.ConvertToAnsi(text, out);
  const auto written = out.first(static_cast<std::size_t>(std::find(out.begin(), out.end(), 0) - out.begin()));
  trace_.push_back({"WideCharToMultiByte CP_ACP into " + std::to_string(out.size()) + " bytes",
                    CountedText(written)});
}

std::uint32_t TracingAnsiConversion::CodePage() const {
  const std::uint32_t codePage = inner_.CodePage();
  trace_.push_back({"GetACP", std::to_string(codePage)});
  return codePage;
}

}  // namespace orv::probe
