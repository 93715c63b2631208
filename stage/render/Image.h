#pragma once
// A picture in memory: RGBA, 8 bits per channel, rows from the top.
//
// Pixels are straight (not premultiplied) unless hasPremultipliedAlpha().
// Files load through FileUtils with stb_image (PNG, JPEG and the other
// formats stb_image reads); saving writes PNG (with or without alpha) or
// JPEG (never alpha).
#include <cstdint>
#include <string>
#include <vector>

#include "stage/base/Color.h"
#include "stage/base/Ref.h"

namespace stage {

class Image : public Ref {
public:
    enum class Format { PNG, JPEG };

    // An empty image (0 x 0); fill it with one of the init functions.
    static Image* create();
    Image() = default;

    // Through the search paths. False and one log line naming the file when
    // it is missing or not a picture.
    bool initWithImageFile(const std::string& path);
    // The size of a picture file from its header, without decoding it; its
    // full path in `fullPath`. False and one log line as initWithImageFile.
    static bool readFileSize(const std::string& path, int* width, int* height, std::string* fullPath);
    // Encoded file bytes (PNG, JPEG...).
    bool initWithImageData(const uint8_t* bytes, size_t length);
    // Copies w * h * 4 bytes of RGBA.
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied = false);
    // A transparent w x h picture.
    bool initWithSize(int width, int height);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool isEmpty() const { return width_ <= 0 || height_ <= 0; }
    const uint8_t* getData() const { return pixels_.data(); }
    uint8_t* getData() { return pixels_.data(); }
    size_t getDataLen() const { return pixels_.size(); }
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // True when any pixel is not fully opaque.
    bool hasAlpha() const;
    // The file it was loaded from (full path), empty otherwise.
    const std::string& getFilePath() const { return filePath_; }

    // x, y from the top-left corner. Out of range: transparent black.
    Color4B getPixel(int x, int y) const;
    // Ignored out of range.
    void setPixel(int x, int y, const Color4B& c);

    // Converts to straight alpha in place (no-op when already straight).
    void unpremultiply();
    void premultiply();

    // Writes by the file's extension: ".jpg"/".jpeg" as JPEG, anything else
    // as PNG. isToRGB drops alpha from a PNG. The folder must exist. False
    // and one log line on failure.
    bool saveToFile(const std::string& fullPath, bool isToRGB = false) const;
    bool saveToPNG(const std::string& fullPath, bool withAlpha = true) const;
    // Transparent areas come out as black (the colour over black).
    bool saveToJPEG(const std::string& fullPath, int quality = 90) const;

private:
    std::vector<uint8_t> pixels_;
    int width_ = 0, height_ = 0;
    bool premultiplied_ = false;
    std::string filePath_;
};

}  // namespace stage
