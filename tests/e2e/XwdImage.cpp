/*
 * Decodes a screenshot file into a row-by-row array of Rgb values that at() serves by coordinate.
 * Load assembles each dumped pixel into one integer and cuts the channels out with the header's
 * masks, while LoadPpm copies byte triples. In both, the width stays zero until the file has
 * passed the checks, so a rejected file yields an image that is not valid() and carries the reason
 * in m_error.
 */
#include "XwdImage.h"

#include <fstream>
#include <iterator>

namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

// Counts the zero bits below the lowest set bit, so 0xff00 gives 8. Testing the mask itself in the
// loop makes a zero mask return 0 instead of looping forever.
int MaskShift(std::uint32_t mask) {
    int shift = 0;
    while (mask && !(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

XwdImage XwdImage::Load(const std::string& path) {
    XwdImage image;
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    // The highest field read below is index 19, which ends at byte 80. A file that cannot be
    // opened reads as empty and is also rejected here.
    if (data.size() < 100) {
        image.m_error = "file too short: " + path;
        return image;
    }
    auto field = [&](int index) { return BigEndian32(&data[std::size_t(index) * 4]); };
    const std::uint32_t headerSize = field(0), format = field(2), width = field(4),
                        height = field(5), byteOrder = field(7), bitsPerPixel = field(11),
                        bytesPerLine = field(12), redMask = field(14), greenMask = field(15),
                        blueMask = field(16), colormapEntries = field(19);
    if (format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) {
        image.m_error = "unsupported pixel format";
        return image;
    }
    const std::size_t offset = headerSize + std::size_t(colormapEntries) * 12;
    if (data.size() < offset + std::size_t(bytesPerLine) * height) {
        image.m_error = "pixel data truncated";
        return image;
    }
    image.m_width = int(width);
    image.m_height = int(height);
    image.m_pixels.resize(std::size_t(width) * height);
    const int bytes = int(bitsPerPixel / 8);
    for (std::uint32_t y = 0; y < height; ++y) {
        // Rows are bytesPerLine apart, which can exceed width times the pixel size when rows are
        // padded.
        const unsigned char* row = &data[offset + std::size_t(y) * bytesPerLine];
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + std::size_t(x) * bytes;
            std::uint32_t v = 0;
            // With 24 bits, the bytes 11 22 33 (hex) become 0x332211 for byte order 0 and 0x112233
            // otherwise.
            for (int k = 0; k < bytes; ++k)
                v |= std::uint32_t(p[k]) << (byteOrder == 0 ? 8 * k : 8 * (bytes - 1 - k));
            // Samples are shifted down but not rescaled, so their range follows the width of the
            // mask.
            image.m_pixels[std::size_t(y) * width + x] = {
                int((v & redMask) >> MaskShift(redMask)),
                int((v & greenMask) >> MaskShift(greenMask)),
                int((v & blueMask) >> MaskShift(blueMask))};
        }
    }
    return image;
}

XwdImage XwdImage::LoadPpm(const std::string& path) {
    XwdImage image;
    std::ifstream in(path, std::ios::binary);
    // Header: "P6", width, height, maximum sample, each after white space; then one white space
    // character and the samples.
    std::string magic;
    int width = 0, height = 0, maximum = 0;
    in >> magic >> width >> height >> maximum;
    // The limits keep the sample buffer allocated below to at most 16384 * 16384 * 3 bytes.
    if (!in || magic != "P6" || width <= 0 || height <= 0 || width > 16384 || height > 16384 ||
        maximum != 255) {
        image.m_error = "not an 8-bit binary PPM: " + path;
        return image;
    }
    // Skips exactly one character, because the first sample may itself have the value of a white
    // space byte.
    in.get();
    std::vector<unsigned char> data(std::size_t(width) * height * 3);
    if (!in.read(reinterpret_cast<char*>(data.data()), std::streamsize(data.size()))) {
        image.m_error = "file too short: " + path;
        return image;
    }
    image.m_pixels.resize(std::size_t(width) * height);
    for (std::size_t i = 0; i < image.m_pixels.size(); ++i)
        image.m_pixels[i] = {data[3 * i], data[3 * i + 1], data[3 * i + 2]};
    image.m_width = width;
    image.m_height = height;
    return image;
}

// Outside the image the result is black, which a caller cannot tell from a black pixel.
Rgb XwdImage::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return {};
    return m_pixels[std::size_t(y) * m_width + x];
}
