// Builds small uncompressed CHM files at test time: the headers, one
// directory chunk and the objects, as chmlib reads them. Enough to give the
// help viewer files with any contents, index or pages a test needs.
#pragma once

#include <map>
#include <QByteArray>
#include <vector>

class ChmBuilder {
public:
    void add(const QByteArray& path, const QByteArray& data) { objects_[path] = data; }

    // A #SYSTEM object naming the contents, index, default topic and title.
    void setSystem(const QByteArray& hhc, const QByteArray& hhk, const QByteArray& topic,
                   const QByteArray& title) {
        QByteArray s("\x03\x00\x00\x00", 4);
        const std::pair<int, QByteArray> records[] = {{0, hhc}, {1, hhk}, {2, topic}, {3, title}};
        for (const auto& [code, value] : records) {
            const QByteArray v = value + '\0';
            s.append(char(code)).append('\0').append(char(v.size() & 0xff)).append(char(v.size() >> 8));
            s += v;
        }
        add("/#SYSTEM", s);
    }

    // With perPage > 0 the directory is split into leaf chunks of that many
    // entries each, linked in order, under one index chunk, as chmlib walks
    // a large file's directory; otherwise it is one leaf chunk.
    QByteArray build(int perPage = 0) const {
        constexpr int BlockLength = 0x10000;
        std::vector<QByteArray> leaves(1);
        std::vector<QByteArray> firstNames(1);
        QByteArray data;
        int inPage = 0;
        for (const auto& [path, bytes] : objects_) {
            if (perPage > 0 && inPage == perPage) {
                leaves.emplace_back();
                firstNames.emplace_back();
                inPage = 0;
            }
            if (inPage++ == 0) firstNames.back() = path;
            leaves.back() += encInt(quint64(path.size())) + path + encInt(0) + encInt(quint64(data.size())) +
                             encInt(quint64(bytes.size()));
            data += bytes;
        }
        const int count = int(leaves.size());
        QByteArray chunks;
        for (int i = 0; i < count; ++i) {
            const quint64 prev = i > 0 ? quint64(i - 1) : 0xffffffff;
            const quint64 next = i + 1 < count ? quint64(i + 1) : 0xffffffff;
            QByteArray chunk = "PMGL" + le(quint64(BlockLength - 0x14 - leaves[i].size()), 4) + le(0, 4) +
                               le(prev, 4) + le(next, 4) + leaves[i];
            chunk.append(QByteArray(BlockLength - chunk.size(), '\0'));
            chunks += chunk;
        }
        const bool paged = perPage > 0;
        if (paged) {
            QByteArray entries;
            for (int i = 0; i < count; ++i)
                entries += encInt(quint64(firstNames[i].size())) + firstNames[i] + encInt(quint64(i));
            QByteArray chunk = "PMGI" + le(quint64(BlockLength - 0x08 - entries.size()), 4) + entries;
            chunk.append(QByteArray(BlockLength - chunk.size(), '\0'));
            chunks += chunk;
        }
        const int blocks = count + (paged ? 1 : 0);
        QByteArray itsp = "ITSP" + le(1, 4) + le(0x54, 4) + le(10, 4) + le(BlockLength, 4) + le(2, 4) +
                          le(paged ? 2 : 1, 4) + le(paged ? quint64(count) : 0xffffffff, 4) + le(0, 4) +
                          le(paged ? quint64(count - 1) : 0xffffffff, 4) + le(quint64(blocks), 4) +
                          le(0x409, 4) + QByteArray(16, '\0') + le(0x54, 4) + le(0xffffffff, 4) +
                          le(0xffffffff, 4) + le(0xffffffff, 4) + le(0xffffffff, 4);
        const quint64 dirOffset = 0x60;
        const quint64 dirLength = quint64(itsp.size() + chunks.size());
        QByteArray itsf = "ITSF" + le(3, 4) + le(0x60, 4) + le(1, 4) + le(0, 4) + le(0x409, 4) +
                          QByteArray(32, '\0') + le(0, 8) + le(0, 8) + le(dirOffset, 8) + le(dirLength, 8) +
                          le(dirOffset + dirLength, 8);
        return itsf + itsp + chunks + data;
    }

private:
    static QByteArray le(quint64 value, int bytes) {
        QByteArray out;
        for (int i = 0; i < bytes; ++i)
            out.append(char((value >> (8 * i)) & 0xff));
        return out;
    }
    static QByteArray encInt(quint64 value) {
        QByteArray out(1, char(value & 0x7f));
        while (value >>= 7)
            out.prepend(char(0x80 | (value & 0x7f)));
        return out;
    }

    std::map<QByteArray, QByteArray> objects_;
};
