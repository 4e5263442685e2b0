/*
 * Tests the wrapper that keeps an IStream over global memory. It covers creating the stream from
 * bytes with an optional size that truncates or zero-pads, reading back its bytes and size,
 * writing through the stream, replacing the stream while an old one is still referenced, releasing
 * it, and attaching a stream made elsewhere.
 */
#include "gdip/hglobal_stream.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Fills bytes with 1..n, so truncation and padding show up in the values.
Bytes Range(int n) {
    Bytes bytes;
    for (int i = 0; i < n; ++i) bytes.push_back(static_cast<std::uint8_t>(i + 1));
    return bytes;
}

struct SizeCase {
    const char* name;
    int byteCount;
    std::optional<int> size;
    Bytes expected;
};

TEST(HGlobalStream, SizesOfTheStream) {
    const SizeCase cases[] = {
        {"omitted", 5, std::nullopt, Range(5)},
        {"smaller", 5, 3, Range(3)},
        {"larger", 3, 6, Bytes{1, 2, 3, 0, 0, 0}},
        {"zero bytes", 0, std::nullopt, Bytes{}},
        {"zero size", 4, 0, Bytes{}},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        HGlobalStream stream;
        const Bytes bytes = Range(c.byteCount);
        // A size shorter than the bytes keeps the first size bytes, and a longer one pads with
        // zeros: 3 bytes with size 6 give 1,2,3,0,0,0.
        IStream* s = stream.CreateFromBytes(bytes, c.size);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s, stream.GetStream());
        EXPECT_EQ(stream.GetSize(), static_cast<int>(c.expected.size()));
        EXPECT_EQ(stream.GetBytes(), c.expected);
        EXPECT_NE(stream.GetHGlobal(), nullptr);

        // The stream reads back what was put in, from position 0.
        std::uint8_t buffer[16] = {};
        ULONG read = 0;
        // The new stream is positioned at 0, so a read gives the expected bytes without a seek.
        ASSERT_TRUE(SUCCEEDED(s->Read(buffer, sizeof buffer, &read)));
        EXPECT_EQ(Bytes(buffer, buffer + read), c.expected);
    }
}

TEST(HGlobalStream, WrittenDataComesBackWithItsOwnLength) {
    HGlobalStream stream;
    IStream* s = stream.CreateFromBytes({});
    ASSERT_NE(s, nullptr);
    const Bytes data = Range(10);
    ULONG written = 0;
    // GetBytes and GetSize follow the 10 bytes written through the stream, not the empty contents
    // it was made with.
    ASSERT_EQ(s->Write(data.data(), 10, &written), S_OK);
    EXPECT_EQ(stream.GetBytes(), data);
    EXPECT_EQ(stream.GetSize(), 10);
}

TEST(HGlobalStream, ReplacingAndReleasing) {
    HGlobalStream stream;
    stream.CreateFromBytes(Range(4));
    IStream* first = stream.GetStream();
    first->AddRef();  // stands for GDI+ keeping the stream of an image
    // Creating again drops the wrapper's own reference to the first stream; the extra AddRef is
    // what keeps that stream alive.
    stream.CreateFromBytes(Range(2));
    EXPECT_EQ(stream.GetBytes(), Range(2));

    // The old stream, still referenced elsewhere, keeps its data readable.
    LARGE_INTEGER zero{};
    first->Seek(zero, STREAM_SEEK_SET, nullptr);
    std::uint8_t buffer[8] = {};
    ULONG read = 0;
    first->Read(buffer, sizeof buffer, &read);
    EXPECT_EQ(Bytes(buffer, buffer + read), Range(4));
    // With the wrapper's reference already gone, this Release drops the last one and the count
    // reaches 0.
    EXPECT_EQ(first->Release(), 0u);

    stream.Release();
    EXPECT_EQ(stream.GetStream(), nullptr);
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_TRUE(stream.GetBytes().empty());
    EXPECT_EQ(stream.GetHGlobal(), nullptr);
    stream.Release();  // twice: nothing happens
}

TEST(HGlobalStream, AttachTakesOverAStream) {
    IStream* made = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &made), S_OK);
    const Bytes data = Range(3);
    made->Write(data.data(), 3, nullptr);
    HGlobalStream stream;
    stream.CreateFromBytes(Range(7));
    // Attach replaces the stream made from 7 bytes with the given one, which the test never
    // releases itself, and the bytes then come from the attached stream.
    EXPECT_TRUE(stream.Attach(made));
    EXPECT_EQ(stream.GetStream(), made);
    EXPECT_EQ(stream.GetBytes(), data);
}

}  // namespace
