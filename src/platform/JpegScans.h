#pragma once

// Header-only on Qt Core: the stand-in backend reads it too.

#include <QByteArrayView>

// The scans of a JPEG, counted without decoding it. A decoder walks every
// block of the picture once per scan, so a picture of a few thousand tiny
// scans costs a minute of work; encoders write about ten (the standard
// progressive script: 10 for colour, 6 for grey; a baseline picture 1, or
// one per component).
namespace JpegScans {

// Far above what encoders write, and a small multiple of one decode.
inline constexpr int kMax = 64;

// The start-of-scan segments before the end of the picture, met as a
// decoder meets them: stray bytes, fill bytes and stuffed zeros between
// segments and the coded data of the scans are passed over up to the next
// marker. Counting stops once past `limit`.
inline int count(QByteArrayView jpeg, int limit = kMax)
{
    const auto byteAt = [&jpeg](qsizetype at) { return quint8(jpeg[at]); };
    const qsizetype end = jpeg.size();
    int scans = 0;
    qsizetype at = 0;
    while (at < end && scans <= limit) {
        if (byteAt(at++) != 0xFF)
            continue;
        while (at < end && byteAt(at) == 0xFF)
            ++at;
        if (at == end)
            break;
        const quint8 marker = byteAt(at++);
        // A stuffed zero, a restart, the start or a temporary marker: no length.
        if (marker == 0x00 || (marker >= 0xD0 && marker <= 0xD8) || marker == 0x01)
            continue;
        if (marker == 0xD9) // the end of the picture; what follows is not read
            break;
        if (end - at < 2)
            break;
        const qsizetype length = (qsizetype(byteAt(at)) << 8) | byteAt(at + 1);
        if (length < 2) // a decoder gives up here
            break;
        at += length;
        if (marker == 0xDA)
            ++scans;
    }
    return scans;
}

inline bool tooMany(QByteArrayView jpeg)
{
    return count(jpeg, kMax) > kMax;
}

} // namespace JpegScans
