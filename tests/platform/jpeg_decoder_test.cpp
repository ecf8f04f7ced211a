// The About window's two pictures decode, and damaged data gives no picture at all.
#include "platform/jpeg_decoder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// The test pictures are read as raw bytes and passed to DecodeJpeg, which returns either a whole
// image or nothing. The parameterised tests run once for each picture listed in the instantiation:
// one checks format, size and brightness, the other damages a copy in three ways. A last test
// feeds input that was never a picture.
std::string ReadResource(const std::string& name) {
    std::ifstream file(std::string(MKSUMW_RESOURCES_DIR) + "/" + name, std::ios::binary);
    EXPECT_TRUE(file.good()) << name;
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// A baseline JFIF file: the JFIF header first, a baseline frame and no progressive one.
bool IsBaselineJfif(const std::string& bytes) {
    // The two bytes skipped at offset 4 hold the segment length. "JFIF" is compared with its
    // closing zero, hence the explicit length of 5. Searching the whole file for the frame markers
    // works because JPEG's compressed data puts a zero after a literal FF byte.
    return bytes.compare(0, 4, "\xFF\xD8\xFF\xE0") == 0 &&
           bytes.compare(6, 5, std::string("JFIF\0", 5)) == 0 &&
           bytes.find("\xFF\xC0") != std::string::npos &&
           bytes.find("\xFF\xC2") == std::string::npos;
}

// The label becomes part of the test's name, where GoogleTest does not accept the dot of a file
// name.
struct TPicture {
    const char* label;
    const char* name;
    int width;
    int height;
};

class JpegDecoder : public ::testing::TestWithParam<TPicture> {};

TEST_P(JpegDecoder, PictureIsBaselineJfifAndDecodesAtItsSize) {
    const std::string bytes = ReadResource(GetParam().name);
    EXPECT_TRUE(IsBaselineJfif(bytes));
    const std::optional<TJpegImage> image = DecodeJpeg(bytes.data(), bytes.size());
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->width, GetParam().width);
    EXPECT_EQ(image->height, GetParam().height);
    // Three bytes per pixel: the 136 by 40 logo needs 16,320. This is an ASSERT because the
    // iterators below must not be dereferenced on an empty buffer.
    ASSERT_EQ(image->rgb.size(), std::size_t(GetParam().width * GetParam().height * 3));
    // Not a blank: the picture holds both light and dark pixels.
    const auto [darkest, lightest] = std::minmax_element(image->rgb.begin(), image->rgb.end());
    EXPECT_LT(*darkest, 80);
    EXPECT_GT(*lightest, 200);
}

TEST_P(JpegDecoder, DamagedPictureGivesNothing) {
    const std::string bytes = ReadResource(GetParam().name);
    // The headers are intact here and only picture data is missing, so a decoder that filled in
    // the lost rows would be caught.
    const std::string truncated = bytes.substr(0, bytes.size() * 2 / 3);
    EXPECT_FALSE(DecodeJpeg(truncated.data(), truncated.size()).has_value());
    const std::string headerOnly = bytes.substr(0, 200);
    EXPECT_FALSE(DecodeJpeg(headerOnly.data(), headerOnly.size()).has_value());
    std::string noStart = bytes;
    // Spoils the second byte of the start marker FF D8 and leaves the rest whole.
    noStart[1] = '\0';
    EXPECT_FALSE(DecodeJpeg(noStart.data(), noStart.size()).has_value());
}

INSTANTIATE_TEST_SUITE_P(AboutPictures, JpegDecoder,
                         ::testing::Values(TPicture{"Logo", "marbleck.jpg", 136, 40},
                                           TPicture{"DonateButton", "donate.jpg", 62, 31}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(JpegDecoderInput, EmptyOrForeignDataGivesNothing) {
    // A null pointer with length zero is accepted input and simply gives no image.
    EXPECT_FALSE(DecodeJpeg(nullptr, 0).has_value());
    const std::string text = "not a picture at all";
    EXPECT_FALSE(DecodeJpeg(text.data(), text.size()).has_value());
}

} // namespace
