#include "platform/jpeg_decoder.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE

#include <jpeglib.h>

namespace {

// libjpeg's default reaction to a fault is to end the process; ours jumps back to the
// decoder instead. Warnings (such as data that ends early, which libjpeg would pad with
// grey) count as faults too, so only a complete picture is ever shown.
struct TErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf recovery;
};

[[noreturn]] void Recover(j_common_ptr info) {
    std::longjmp(reinterpret_cast<TErrorManager*>(info->err)->recovery, 1);
}

void RecoverFromWarning(j_common_ptr info, int level) {
    if (level < 0)
        Recover(info);
}

void Quiet(j_common_ptr) {}

// Decodes into image; returns false on a fault. Only plain C objects live in this
// frame, so the jump back skips no destructor.
bool Decode(const unsigned char* data, unsigned long size, TJpegImage& image) {
    jpeg_decompress_struct info;
    TErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = Recover;
    errors.base.emit_message = RecoverFromWarning;
    errors.base.output_message = Quiet;
    if (setjmp(errors.recovery) != 0) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    const std::size_t stride = std::size_t{info.output_width} * 3;
    image.rgb.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.rgb.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

std::optional<TJpegImage> DecodeJpeg(const void* data, std::size_t size) {
    TJpegImage image;
    if (!Decode(static_cast<const unsigned char*>(data), static_cast<unsigned long>(size), image))
        return std::nullopt;
    return image;
}
