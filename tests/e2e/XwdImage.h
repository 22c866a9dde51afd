// XwdImage: reads a screenshot in the X Window Dump format (as written by `xwd -root`), enough
// for the end-to-end test to look at pixels: 24/32-bit ZPixmap images in either byte order; or in
// the binary PPM format with 8-bit samples (as written by `grim -t ppm` on Wayland).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgb {
    int r = 0, g = 0, b = 0;
};

class XwdImage {
public:
    // Empty on failure; error() says why.
    static XwdImage Load(const std::string& path);
    static XwdImage LoadPpm(const std::string& path);

    bool valid() const { return m_width > 0; }
    const std::string& error() const { return m_error; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    Rgb at(int x, int y) const;

private:
    int m_width = 0;
    int m_height = 0;
    std::string m_error;
    std::vector<Rgb> m_pixels;
};
