/*
 * Loads, holds, converts and saves RGBA pictures, with stb_image doing the decoding and encoding.
 * Loading runs from a file to its bytes, to decoded pixels, and ends in initWithRawData(), which
 * sets size, pixels and alpha mode together. Saving works on a copy, brings it to the alpha form
 * the format needs, encodes into memory and writes the file only if encoding succeeded. Both alpha
 * conversions depend on the premultiplied flag matching the pixels, so that neither is applied
 * twice.
 */
#include "stage/render/Image.h"

#include <algorithm>
#include <cstring>

#include "stage/base/Log.h"
#include "stage/storage/FileUtils.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace stage {
namespace {

constexpr const char* kTag = "Image";
// Guards against absurd headers in corrupt files.
constexpr int kMaxSide = 16384;

// Callback for the stb writers. It appends, because an encoder may deliver its output in several
// pieces; context is the byte vector that collects them.
void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

// Only s is lowered, so the suffix must be given in lower case: "A.JPG" matches ".jpg", but no
// name matches ".JPG".
bool endsWithNoCase(const std::string& s, const char* suffix) {
    size_t n = std::strlen(suffix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i) {
        // std::tolower is undefined for negative values, which a plain char can hold for non-ASCII
        // bytes.
        if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
    }
    return true;
}

// RGB bytes of RGBA pixels, alpha dropped.
std::vector<uint8_t> dropAlpha(const uint8_t* rgba, size_t len) {
    // Two pixels, 8 bytes, become 6. Colours are copied as stored, so callers that want them over
    // black must premultiply first.
    std::vector<uint8_t> rgb(len / 4 * 3);
    for (size_t i = 0, j = 0; i + 3 < len; i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    return rgb;
}

// A copy of the picture's pixels to encode; false (logged) when it is empty.
bool copyForSaving(const Image& from, Image& copy, const std::string& path) {
    if (from.isEmpty()) {
        STAGE_LOG_ERROR(kTag, "cannot save an empty picture to %s", path.c_str());
        return false;
    }
    copy.initWithRawData(from.getData(), from.getWidth(), from.getHeight(), from.hasPremultipliedAlpha());
    return true;
}

// Writes what the encoder produced; false (logged) when it failed.
bool writeEncoded(bool encoded, const std::vector<uint8_t>& bytes, const char* format, const std::string& path) {
    if (!encoded || bytes.empty()) {
        STAGE_LOG_ERROR(kTag, "%s encoding failed for %s", format, path.c_str());
        return false;
    }
    return FileUtils::getInstance()->writeDataToFile(bytes, path);
}

}  // namespace

Image* Image::create() {
    auto* img = new Image();
    img->autorelease();
    return img;
}

bool Image::initWithImageFile(const std::string& path) {
    auto* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    if (full.empty()) {
        STAGE_LOG_WARN(kTag, "picture not found: %s", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = files->getDataFromFile(full);
    if (bytes.empty()) {
        STAGE_LOG_WARN(kTag, "picture is empty or unreadable: %s", path.c_str());
        return false;
    }
    if (!initWithImageData(bytes.data(), bytes.size())) {
        STAGE_LOG_WARN(kTag, "not a readable picture: %s (%s)", path.c_str(), stbi_failure_reason());
        return false;
    }
    // Set last, because initWithRawData() clears the path on the way.
    filePath_ = full;
    return true;
}

// The outputs are written only on success. The whole file is still read into memory; just the
// pixel decoding is saved.
bool Image::readFileSize(const std::string& path, int* width, int* height, std::string* fullPath) {
    auto* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(path);
    if (full.empty()) {
        STAGE_LOG_WARN(kTag, "picture not found: %s", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes = files->getDataFromFile(full);
    int w = 0, h = 0, comp = 0;
    if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) {
        STAGE_LOG_WARN(kTag, "picture is empty or unreadable: %s", path.c_str());
        return false;
    }
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp) || w <= 0 || h <= 0 ||
        w > kMaxSide || h > kMaxSide) {
        STAGE_LOG_WARN(kTag, "not a readable picture: %s (%s)", path.c_str(), stbi_failure_reason());
        return false;
    }
    *width = w;
    *height = h;
    *fullPath = full;
    return true;
}

bool Image::initWithImageData(const uint8_t* bytes, size_t length) {
    // stb_image takes the length as an int, so longer input is refused before the cast.
    if (!bytes || length == 0 || length > static_cast<size_t>(INT32_MAX)) return false;
    int w = 0, h = 0, comp = 0;
    // The header is checked first, so an oversized picture is refused before memory for its pixels
    // is allocated.
    if (!stbi_info_from_memory(bytes, static_cast<int>(length), &w, &h, &comp)) return false;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide) return false;
    // The final 4 asks for RGBA whatever the file holds; comp only reports the file's own channel
    // count.
    stbi_uc* px = stbi_load_from_memory(bytes, static_cast<int>(length), &w, &h, &comp, 4);
    if (!px) return false;
    bool ok = initWithRawData(px, w, h, false);
    // initWithRawData() has copied the pixels, so the decoder's buffer is released whether or not
    // it succeeded.
    stbi_image_free(px);
    return ok;
}

// A refused size leaves the image as it was. Null rgba gives all-zero pixels. Otherwise rgba must
// hold width * height * 4 bytes and must not point into this image's own buffer, which assign()
// overwrites.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    width_ = width;
    height_ = height;
    premultiplied_ = premultiplied;
    size_t n = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (rgba)
        pixels_.assign(rgba, rgba + n);
    else
        pixels_.assign(n, 0);
    filePath_.clear();
    return true;
}

bool Image::initWithSize(int width, int height) { return initWithRawData(nullptr, width, height, false); }

bool Image::hasAlpha() const {
    // Alpha is every fourth byte, starting at index 3. The scan stops at the first value below
    // 255, so an opaque picture is read to the end, and an empty one gives false.
    for (size_t i = 3; i < pixels_.size(); i += 4) {
        if (pixels_[i] != 255) return true;
    }
    return false;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    // In a picture 10 wide, pixel (3, 2) is number 23 and starts at byte 92. The range test above
    // also covers an empty image.
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

// Stores c unchanged, so its colour must already match the image's alpha mode.
void Image::setPixel(int x, int y, const Color4B& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

void Image::unpremultiply() {
    if (!premultiplied_) return;
    // Divides colour by alpha, rounded: 100 at alpha 128 gives (25500 + 64) / 128 = 199. The limit
    // of 255 catches a colour larger than its alpha, such as 200 at alpha 100, which would give
    // 510.
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        // Alpha 0 would divide by zero, and 255 changes nothing.
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k)
            pixels_[i + k] = static_cast<uint8_t>(std::min(255u, (pixels_[i + k] * 255u + a / 2) / a));
    }
    premultiplied_ = false;
}

void Image::premultiply() {
    if (premultiplied_) return;
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        if (a == 255) continue;
        // 200 at alpha 128 gives (25600 + 127) / 255 = 100. Going back yields 199, so the round
        // trip loses precision. At alpha 0 every colour becomes 0.
        for (int k = 0; k < 3; ++k) pixels_[i + k] = static_cast<uint8_t>((pixels_[i + k] * a + 127) / 255);
    }
    premultiplied_ = true;
}

bool Image::saveToFile(const std::string& fullPath, bool isToRGB) const {
    // JPEG never has alpha, so isToRGB matters only for PNG.
    if (endsWithNoCase(fullPath, ".jpg") || endsWithNoCase(fullPath, ".jpeg")) return saveToJPEG(fullPath);
    return saveToPNG(fullPath, !isToRGB);
}

bool Image::saveToPNG(const std::string& fullPath, bool withAlpha) const {
    // Files hold straight alpha; without alpha the colour over black.
    Image copy;
    if (!copyForSaving(*this, copy, fullPath)) return false;
    if (withAlpha)
        copy.unpremultiply();
    else
        copy.premultiply();
    std::vector<uint8_t> rgb;
    const uint8_t* src = copy.getData();
    int comp = 4;
    if (!withAlpha) {
        rgb = dropAlpha(src, copy.getDataLen());
        src = rgb.data();
        comp = 3;
    }
    std::vector<uint8_t> out;
    // Rows are tightly packed, so the stride is width_ * comp: 4 bytes a pixel with alpha, 3
    // without.
    const bool encoded = stbi_write_png_to_func(appendBytes, &out, width_, height_, comp, src, width_ * comp) != 0;
    return writeEncoded(encoded, out, "PNG", fullPath);
}

bool Image::saveToJPEG(const std::string& fullPath, int quality) const {
    Image copy;
    if (!copyForSaving(*this, copy, fullPath)) return false;
    // Must come before dropAlpha(), or the hidden colour of transparent pixels would show in the
    // file.
    copy.premultiply();
    const std::vector<uint8_t> rgb = dropAlpha(copy.getData(), copy.getDataLen());
    std::vector<uint8_t> out;
    const bool encoded =
        stbi_write_jpg_to_func(appendBytes, &out, width_, height_, 3, rgb.data(), std::clamp(quality, 1, 100)) != 0;
    return writeEncoded(encoded, out, "JPEG", fullPath);
}

}  // namespace stage
