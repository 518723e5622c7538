// The window's icon: the pixels the window is given are icon.png's own, row by row, at the 4 bits a
// channel the icon keeps. The expected pixels are read from the PNG by libpng, not by our reader.
#include <SDL.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/device/sdl/sdl_device.h"

TEST(WindowIconTest, TheWindowIsGivenIconPngsPixels) {
    std::ifstream in(BRINDLEX_FIXTURES "/../../assets/icon.png", std::ios::binary);
    const std::string png{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(png.empty());
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&image, png.data(), png.size()));
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    ASSERT_TRUE(png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr));
    const int width = static_cast<int>(image.width), height = static_cast<int>(image.height);

    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    std::unique_ptr<SdlDevice> device = SdlDevice::open(error);
    ASSERT_NE(device, nullptr) << error;
    EXPECT_EQ(device->iconSurface(), nullptr);
    ASSERT_TRUE(device->setIcon(png));
    SDL_Surface* icon = device->iconSurface();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->w, width);
    EXPECT_EQ(icon->h, height);
    SDL_Surface* wide = SDL_ConvertSurfaceFormat(icon, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(icon);
    ASSERT_NE(wide, nullptr);
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const uint8_t*>(wide->pixels) + static_cast<size_t>(y) * wide->pitch;
        for (int x = 0; x < width * 4; ++x) {
            // Each channel keeps its high 4 bits; widened again, a nibble n reads n * 17.
            const int want = (rgba[static_cast<size_t>(y * width * 4 + x)] >> 4) * 17;
            if (row[x] != want && wrong++ < 5) ADD_FAILURE() << "pixel " << x / 4 << "," << y << " channel " << x % 4;
        }
    }
    EXPECT_EQ(wrong, 0);
    SDL_FreeSurface(wide);
}
