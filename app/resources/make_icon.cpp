// Draws the program's icon and writes it as an .ico file: one 128 x 128
// image of 32 bits per pixel. The picture says "filling a disk": a drive
// whose level gauge is mostly full, with an arrow pouring into it.
//
// Built and run on the build machine; the Windows build puts its output
// into the executable's resources.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kSize = 128;
constexpr int kSamples = 4;  // per axis: 16 samples a pixel smooth the edges

struct Colour {
    float r, g, b, a;
};

// Signed distance to a rounded rectangle: negative inside.
float RoundedBox(float x, float y, float left, float top, float right, float bottom, float radius)
{
    const float cx = (left + right) / 2, cy = (top + bottom) / 2;
    const float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
    const float dx = std::fabs(x - cx) - hx, dy = std::fabs(y - cy) - hy;
    const float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
    return outside + std::min(std::max(dx, dy), 0.0f) - radius;
}

// Inside the downward arrow: a shaft and a head whose tip is at (64, tipY).
bool InArrow(float x, float y)
{
    const float tipY = 58;
    if (x >= 54 && x <= 74 && y >= 4 && y <= 34) return true;
    if (y >= 30 && y <= tipY) {
        const float half = (tipY - y) * 0.9f;
        return std::fabs(x - 64) <= half;
    }
    return false;
}

// The colour at one sample point, or transparent.
Colour Sample(float x, float y)
{
    const Colour none = {0, 0, 0, 0};
    const Colour arrow = {0.15f, 0.45f, 0.95f, 1};
    const Colour arrowEdge = {1, 1, 1, 1};
    const Colour body = {0.30f, 0.32f, 0.36f, 1};
    const Colour bodyEdge = {0.12f, 0.13f, 0.15f, 1};
    const Colour slot = {0.08f, 0.08f, 0.10f, 1};
    const Colour level = {0.20f, 0.80f, 0.30f, 1};
    const Colour led = {1.0f, 0.35f, 0.20f, 1};

    // The arrow lies over the drive's top edge, ringed in white.
    if (InArrow(x, y)) return arrow;
    for (float ox : {-2.0f, 2.0f})
        for (float oy : {-2.0f, 2.0f})
            if (InArrow(x + ox, y + oy)) return arrowEdge;

    const float drive = RoundedBox(x, y, 8, 44, 120, 120, 12);
    if (drive > 0) return none;
    if (drive > -3) return bodyEdge;
    // The gauge: three quarters full, from the left.
    if (RoundedBox(x, y, 20, 78, 108, 100, 4) <= 0) return x < 20 + 88 * 0.75f ? level : slot;
    if (std::hypot(x - 104, y - 110) <= 3.5f) return led;
    return body;
}

void Put16(std::vector<uint8_t>& out, unsigned v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void Put32(std::vector<uint8_t>& out, unsigned v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT.ico\n");
        return 2;
    }

    // Premultiplied averages of the samples, then back to straight alpha.
    std::vector<uint8_t> bgra(kSize * kSize * 4);
    for (int py = 0; py < kSize; ++py) {
        for (int px = 0; px < kSize; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Colour c = Sample(px + (sx + 0.5f) / kSamples, py + (sy + 0.5f) / kSamples);
                    r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
                }
            }
            const float n = kSamples * kSamples;
            const float alpha = a / n;
            // Rows go bottom-up in the bitmap.
            uint8_t* p = &bgra[((kSize - 1 - py) * kSize + px) * 4];
            const auto channel = [&](float v) {
                return static_cast<uint8_t>(alpha > 0 ? std::lround(std::clamp(v / a, 0.0f, 1.0f) * 255) : 0);
            };
            p[0] = channel(b);
            p[1] = channel(g);
            p[2] = channel(r);
            p[3] = static_cast<uint8_t>(std::lround(alpha * 255));
        }
    }
    // The AND mask: 1 where the picture is fully transparent.
    const int maskRow = kSize / 8;  // already a multiple of four bytes
    std::vector<uint8_t> mask(maskRow * kSize, 0);
    for (int row = 0; row < kSize; ++row)
        for (int px = 0; px < kSize; ++px)
            if (bgra[(row * kSize + px) * 4 + 3] == 0) mask[row * maskRow + px / 8] |= 0x80 >> (px % 8);

    std::vector<uint8_t> image;
    Put32(image, 40);         // BITMAPINFOHEADER size
    Put32(image, kSize);      // width
    Put32(image, kSize * 2);  // height: the colour rows and the mask rows
    Put16(image, 1);          // planes
    Put16(image, 32);         // bits per pixel
    Put32(image, 0);          // BI_RGB
    Put32(image, static_cast<unsigned>(bgra.size() + mask.size()));
    for (int i = 0; i < 4; ++i) Put32(image, 0);  // resolution and palette
    image.insert(image.end(), bgra.begin(), bgra.end());
    image.insert(image.end(), mask.begin(), mask.end());

    std::vector<uint8_t> file;
    Put16(file, 0);  // reserved
    Put16(file, 1);  // an icon
    Put16(file, 1);  // one image
    file.push_back(static_cast<uint8_t>(kSize));  // 128 fits a byte; 0 would mean 256
    file.push_back(static_cast<uint8_t>(kSize));
    file.push_back(0);  // no palette
    file.push_back(0);
    Put16(file, 1);   // planes
    Put16(file, 32);  // bits per pixel
    Put32(file, static_cast<unsigned>(image.size()));
    Put32(file, 6 + 16);  // the image follows the directory
    file.insert(file.end(), image.begin(), image.end());

    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out || std::fwrite(file.data(), 1, file.size(), out) != file.size() || std::fclose(out) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
