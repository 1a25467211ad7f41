// The help reader: opens one help file named on its command line with
// chmlib and answers the viewer's requests over its standard input and
// output. It runs apart from the program so that a damaged or crafted file
// can at worst end this process; its memory, processor time per request and
// core files are capped before it reads anything.
#include "chmreader/chmsession.h"

#include <cerrno>
#include <sys/resource.h>
#include <unistd.h>

namespace {
constexpr rlim_t AddressSpace = 512ull * 1024 * 1024;
constexpr rlim_t SecondsPerRequest = 4;

void capResources() {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
#if !defined(__SANITIZE_ADDRESS__)
    // AddressSanitizer reserves terabytes of shadow address space at start.
    const rlimit space{AddressSpace, AddressSpace};
    setrlimit(RLIMIT_AS, &space);
#endif
}

// The processor-time limit counts the whole run, so it moves on with each
// request: a few seconds more than has been used so far.
void armProcessorLimit() {
    rusage used{};
    getrusage(RUSAGE_SELF, &used);
    const rlim_t spent = rlim_t(used.ru_utime.tv_sec + used.ru_stime.tv_sec) + 1;
    const rlimit limit{spent + SecondsPerRequest, spent + SecondsPerRequest + 1};
    setrlimit(RLIMIT_CPU, &limit);
}

bool writeAll(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

bool send(const ChmProtocol::Frame& frame) {
    return writeAll(ChmProtocol::EncodeFrame(frame.kind, frame.payload));
}
} // namespace

int main(int argc, char** argv) {
    capResources();
    if (argc != 2) return 2;
    armProcessorLimit();
    ChmSession session;
    if (!send(session.open(QString::fromLocal8Bit(argv[1])))) return 1;

    ChmProtocol::FrameReader requests(ChmProtocol::MaxRequest);
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return 0; // the viewer has gone
        requests.append(QByteArray(buffer, qsizetype(n)));
        while (const auto request = requests.take()) {
            armProcessorLimit();
            if (!send(session.handle(*request))) return 1;
        }
        if (requests.broken()) return 1;
    }
}
