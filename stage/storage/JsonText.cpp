/*
 * Parses JSON text into a rapidjson document while limiting how deeply it nests. parseJson lets
 * Document::Populate run a generator, in which the reader sends its events through DepthLimit to
 * the document being built. Refusing an event stops the parse, and the handler's flag then tells
 * excess depth apart from a syntax error.
 */
#include "stage/storage/JsonText.h"

#include <rapidjson/error/en.h>
#include <rapidjson/reader.h>

namespace stage {
namespace {

// Passes every event on to the document, counting how deep it is.
class DepthLimit {
public:
    explicit DepthLimit(rapidjson::Document& doc) : doc_(doc) {}
    bool tooDeep() const { return tooDeep_; }

    bool Null() { return doc_.Null(); }
    bool Bool(bool b) { return doc_.Bool(b); }
    bool Int(int i) { return doc_.Int(i); }
    bool Uint(unsigned i) { return doc_.Uint(i); }
    bool Int64(int64_t i) { return doc_.Int64(i); }
    bool Uint64(uint64_t i) { return doc_.Uint64(i); }
    bool Double(double d) { return doc_.Double(d); }
    bool RawNumber(const char* s, rapidjson::SizeType n, bool copy) { return doc_.RawNumber(s, n, copy); }
    bool String(const char* s, rapidjson::SizeType n, bool copy) { return doc_.String(s, n, copy); }
    bool Key(const char* s, rapidjson::SizeType n, bool copy) { return doc_.Key(s, n, copy); }
    bool StartObject() { return enter() && doc_.StartObject(); }
    bool EndObject(rapidjson::SizeType n) {
        // Leaving a container gives its level back, so siblings do not add up: [[],[]] reaches
        // depth 2, not 3.
        --depth_;
        return doc_.EndObject(n);
    }
    bool StartArray() { return enter() && doc_.StartArray(); }
    bool EndArray(rapidjson::SizeType n) {
        --depth_;
        return doc_.EndArray(n);
    }

private:
    bool enter() {
        // With a limit of 128, the 128th nested container is accepted and the 129th returns false,
        // which makes the reader stop.
        if (++depth_ <= kMaxJsonDepth) return true;
        tooDeep_ = true;
        return false;
    }

    rapidjson::Document& doc_;
    unsigned depth_ = 0;
    bool tooDeep_ = false;
};

}  // namespace

bool parseJson(rapidjson::Document& doc, const std::string& text, JsonParseError* error) {
    rapidjson::ParseResult result;
    bool tooDeep = false;
    auto generate = [&](rapidjson::Document& target) {
        DepthLimit handler(target);
        rapidjson::MemoryStream bytes(text.data(), text.size());
        // The stream is bounded by the text's length, and this wrapper skips a UTF-8 byte order
        // mark at the start.
        rapidjson::EncodedInputStream<rapidjson::UTF8<>, rapidjson::MemoryStream> in(bytes);
        rapidjson::Reader reader;
        result = reader.Parse<rapidjson::kParseIterativeFlag>(in, handler);
        tooDeep = handler.tooDeep();
        // Populate takes over the built value only when this returns true.
        return !result.IsError();
    };
    doc.SetNull();
    doc.Populate(generate);
    if (!result.IsError()) return true;
    doc.SetNull();
    if (error) {
        error->offset = result.Offset();
        // A parse stopped by the handler carries just a generic termination code, so the depth
        // case needs its own wording.
        error->reason = tooDeep ? "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels"
                                : std::string(rapidjson::GetParseError_En(result.Code()));
    }
    return false;
}

}  // namespace stage
