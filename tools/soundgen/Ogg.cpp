/*
 * Turns a mono float buffer into a complete Ogg Vorbis file in memory. Samples go through the
 * Vorbis analysis in chunks, the resulting packets go into an Ogg stream, and each finished page
 * is appended to the output string. The three header packets must come before the audio, and the
 * encoder must be told when the input ends so that it can close the stream.
 */
#include "soundgen/Ogg.h"

#include <vorbis/vorbisenc.h>

namespace soundgen {
namespace {

// Header and body are separate buffers that belong to the stream, so they are copied here, in this
// order, before the next libogg call can reuse them.
void append(std::string& bytes, const ogg_page& page) {
    bytes.append(reinterpret_cast<const char*>(page.header), static_cast<size_t>(page.header_len));
    bytes.append(reinterpret_cast<const char*>(page.body), static_cast<size_t>(page.body_len));
}

}  // namespace

bool encodeOgg(const Samples& samples, uint32_t serial, std::string& bytes) {
    bytes.clear();
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 1, kRate, 0.3f) != 0) {
        vorbis_info_clear(&vi);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "ENCODER", "soundgen");
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    // The mask keeps the serial non-negative as an int: 0x80000001 becomes 1.
    ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));

    ogg_packet header, comments, codebooks;
    // The packets point into encoder memory, so they are handed to the stream straight away, in
    // the order Vorbis requires.
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codebooks);
    ogg_page page;
    while (ogg_stream_flush(&os, &page) != 0) append(bytes, page);

    const size_t chunk = 1024;
    size_t at = 0;
    bool eos = false;
    while (!eos) {
        const size_t n = std::min(chunk, samples.size() - at);
        if (n == 0) {
            // Writing zero samples marks the end of input and releases the blocks still held back.
            // An empty buffer gets here on the first pass.
            vorbis_analysis_wrote(&vd, 0);  // end of stream
        } else {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            for (size_t i = 0; i < n; ++i) buffer[0][i] = samples[at + i];
            vorbis_analysis_wrote(&vd, static_cast<int>(n));
            at += n;
        }
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            // The packet argument is null because the bitrate calls below deliver the packets
            // instead.
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet) != 0) {
                ogg_stream_packetin(&os, &packet);
                while (!eos && ogg_stream_pageout(&os, &page) != 0) {
                    append(bytes, page);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // Pushes out any partial page and guarantees that the loop ends even if no page carried
        // the end flag.
        if (n == 0 && !eos) {
            while (ogg_stream_flush(&os, &page) != 0) append(bytes, page);
            eos = true;
        }
    }
    // Torn down in reverse order of set-up, because the block uses the dsp state and that state
    // uses the info.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    return !bytes.empty();
}

}  // namespace soundgen
