// JPEG through libjpeg-turbo. libjpeg reports errors by calling error_exit, which must not
// return: ours longjmps back to DecodeJpeg, which raises EInvalidGraphic once no libjpeg
// frame is on the stack any more. Only plain C data lives between setjmp and longjmp.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include <memory>

#include "raster/codecs/CodecSupport.h"
#include "raster/codecs/ImageCodecs.h"

namespace {

using namespace kvr_detail;

constexpr const char* kJpeg = "JPEG";
// Progressive files can hold any number of scans; a forged one with thousands would take
// minutes for an image of a few pixels.
constexpr int kMaxScans = 1000;

struct TErrorManager {
    jpeg_error_mgr Base;
    jmp_buf Jump;
    char Message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo) {
    auto* err = reinterpret_cast<TErrorManager*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->Message);
    std::longjmp(err->Jump, 1);
}

void OutputMessage(j_common_ptr) {} // warnings stay quiet; libjpeg must not print to stderr

void Fail(j_common_ptr cinfo, const char* message) {
    auto* err = reinterpret_cast<TErrorManager*>(cinfo->err);
    std::snprintf(err->Message, sizeof err->Message, "%s", message);
    std::longjmp(err->Jump, 1);
}

// A memory source that treats running out of data as an error: libjpeg's own would pad a
// truncated file with an end marker and hand back a half grey picture.
void InitSource(j_decompress_ptr) {}
boolean FillInputBuffer(j_decompress_ptr cinfo) {
    Fail(reinterpret_cast<j_common_ptr>(cinfo), "truncated data");
    return FALSE;
}
void SkipInputData(j_decompress_ptr cinfo, long count) {
    jpeg_source_mgr* src = cinfo->src;
    if (count <= 0) return;
    if (static_cast<size_t>(count) > src->bytes_in_buffer)
        Fail(reinterpret_cast<j_common_ptr>(cinfo), "truncated data");
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}
void TermSource(j_decompress_ptr) {}

void Progress(j_common_ptr cinfo) {
    auto* d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (d->is_decompressor && d->input_scan_number > kMaxScans) Fail(cinfo, "too many scans");
}

struct TDecompressor {
    jpeg_decompress_struct Info;
    TErrorManager Error;
    jpeg_source_mgr Source;
    jpeg_progress_mgr ProgressMgr;
    bool Created = false;
    ~TDecompressor() {
        if (Created) jpeg_destroy_decompress(&Info);
    }
};

uint8_t Mul255(int a, int b) {
    return static_cast<uint8_t>((a * b + 127) / 255);
}

// Decodes into img; returns false with d.Error.Message set when libjpeg failed. Nothing with
// a destructor may be created in here: a longjmp skips destructors.
bool Decode(TDecompressor& d, const uint8_t* data, size_t size, TDecodedImage& img,
            std::vector<uint8_t>& row) {
    if (setjmp(d.Error.Jump)) return false;
    jpeg_create_decompress(&d.Info);
    d.Created = true;
    d.Info.mem->max_memory_to_use = 512L * 1024 * 1024;
    d.Source.init_source = InitSource;
    d.Source.fill_input_buffer = FillInputBuffer;
    d.Source.skip_input_data = SkipInputData;
    d.Source.resync_to_restart = jpeg_resync_to_restart;
    d.Source.term_source = TermSource;
    d.Source.next_input_byte = data;
    d.Source.bytes_in_buffer = size;
    d.Info.src = &d.Source;
    d.ProgressMgr.progress_monitor = Progress;
    d.Info.progress = &d.ProgressMgr;

    jpeg_read_header(&d.Info, TRUE);
    const int64_t w = d.Info.image_width, h = d.Info.image_height;
    if (w <= 0 || h <= 0 || w > kMaxImageDimension || h > kMaxImageDimension ||
        w * h > kMaxImagePixels)
        Fail(reinterpret_cast<j_common_ptr>(&d.Info), "invalid or too large dimensions");
    const bool cmyk = d.Info.jpeg_color_space == JCS_CMYK || d.Info.jpeg_color_space == JCS_YCCK;
    d.Info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    img.BitsPerPixel = 8 * d.Info.num_components;
    jpeg_start_decompress(&d.Info);
    if (d.Info.output_width != w || d.Info.output_height != h || d.Info.output_components != 4)
        Fail(reinterpret_cast<j_common_ptr>(&d.Info), "unexpected output format");
    // Resizing within the jump region is safe: both buffers were created by the caller.
    img.Pixels.Width = static_cast<int>(w);
    img.Pixels.Height = static_cast<int>(h);
    img.Pixels.Pixels.resize(static_cast<size_t>(w) * h);
    row.resize(static_cast<size_t>(w) * 4);
    const bool adobeInverted = d.Info.saw_Adobe_marker;
    while (d.Info.output_scanline < d.Info.output_height) {
        const int y = static_cast<int>(d.Info.output_scanline);
        JSAMPROW target = cmyk ? row.data() : reinterpret_cast<JSAMPROW>(img.Pixels.Row(y));
        jpeg_read_scanlines(&d.Info, &target, 1);
        TPixel* dst = img.Pixels.Row(y);
        if (cmyk) {
            for (int x = 0; x < w; ++x) {
                const uint8_t* p = row.data() + 4 * x;
                int c = p[0], m = p[1], yy = p[2], k = p[3];
                if (!adobeInverted) { // Adobe writes the inverted inks
                    c = 255 - c;
                    m = 255 - m;
                    yy = 255 - yy;
                    k = 255 - k;
                }
                dst[x] = RGBToPixel(Mul255(c, k), Mul255(m, k), Mul255(yy, k));
            }
        } else {
            for (int x = 0; x < w; ++x)
                dst[x] &= 0x00FFFFFF;
        }
    }
    jpeg_finish_decompress(&d.Info);
    return true;
}

} // namespace

TDecodedImage DecodeJpeg(const uint8_t* data, size_t size) {
    if (!data || size < 3 || data[0] != 0xFF || data[1] != 0xD8)
        InvalidImage(kJpeg, size < 3 ? "truncated header" : "not a JPEG file");
    auto d = std::make_unique<TDecompressor>();
    d->Info.err = jpeg_std_error(&d->Error.Base);
    d->Error.Base.error_exit = ErrorExit;
    d->Error.Base.output_message = OutputMessage;
    d->Error.Message[0] = 0;
    TDecodedImage img;
    std::vector<uint8_t> row;
    if (!Decode(*d, data, size, img, row)) InvalidImage(kJpeg, d->Error.Message);
    return img;
}
