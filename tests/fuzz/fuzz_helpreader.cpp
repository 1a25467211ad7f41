// The reader's whole path on a whole file: the checks, chmlib, the parsers
// and every kind of request, with each reply decoded as the viewer would.
// A reply the reader sends as sound must decode.
#include "chmreader/chmsession.h"

#include <cstddef>
#include <cstdint>
#include <QString>
#include <sys/mman.h>
#include <unistd.h>

namespace {
// Encodes the reply as a frame, reads it back through a FrameReader bounded by MaxReply, and traps
// unless it comes out with the same kind and payload; the copy read back is what the checks
// decode.
ChmProtocol::Frame roundTrip(const ChmProtocol::Frame& reply) {
    ChmProtocol::FrameReader frames(ChmProtocol::MaxReply);
    frames.append(ChmProtocol::EncodeFrame(reply.kind, reply.payload));
    const auto frame = frames.take();
    if (!frame || frame->kind != reply.kind || frame->payload != reply.payload) __builtin_trap();
    return *frame;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ChmProtocol;
    // The input is written to an in-memory file, opened by path through /proc/self/fd; a failed
    // create or short write skips the input.
    const int fd = memfd_create("help", 0);
    if (fd < 0) return 0;
    if (write(fd, data, size) != ssize_t(size)) {
        close(fd);
        return 0;
    }
    {
        // Scoped, so the session is destroyed before the descriptor is closed.
        ChmSession session;
        const Frame hello = roundTrip(session.open(QStringLiteral("/proc/self/fd/%1").arg(fd)));
        // Only a file the session accepted must answer every request.
        if (hello.kind == Done) {
            if (!DecodeSystem(hello.payload)) __builtin_trap();
            const Frame contents = roundTrip(session.handle({AskContents, {}}));
            if (contents.kind != Done || !DecodeTopics(contents.payload)) __builtin_trap();
            const Frame index = roundTrip(session.handle({AskIndex, {}}));
            if (index.kind != Done || !DecodeKeywords(index.payload)) __builtin_trap();
            const Frame names = roundTrip(session.handle({AskNames, {}}));
            const auto list = DecodeNames(names.payload);
            if (names.kind != Done || !list) __builtin_trap();
            int read = 0;
            for (const QString& name : list->names) {
                // At most 16 names are fetched, bounding the time spent on each input.
                if (++read > 16) break;
                session.handle({AskExists, name.toUtf8()});
                roundTrip(session.handle({AskObject, name.toUtf8()}));
            }
        }
    }
    close(fd);
    return 0;
}
