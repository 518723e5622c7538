// The HTTP client's response handling over memory: the split rule, the status line, the header map
// and the body as Content-Length allows, including the malformed and hostile cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "classlib/io/win_inet_http_client.h"
#include "platform/device/http_exchange.h"

namespace {

// Hands out `bytes` at most `chunk` at a time; then the end (or a failure when asked).
class MemorySource final : public ByteSource {
public:
    // Any chunk of 1 or more splits the response at that many bytes per read, so the reader is
    // tested across line and number boundaries.
    MemorySource(std::string bytes, size_t chunk, bool failAtEnd = false)
        : m_bytes(std::move(bytes)), m_chunk(chunk), m_failAtEnd(failAtEnd) {}
    // Returns min(length, chunk, bytes left); for "hello" with chunk 2 the calls give 2, 2, 1 and
    // then the end.
    long receive(uint8_t* buffer, size_t length) override {
        const size_t n = std::min({length, m_chunk, m_bytes.size() - m_at});
        // With nothing left, this reports the end as 0, or as -1 when a failure at the end was
        // asked for.
        if (n == 0) return m_failAtEnd ? -1 : 0;
        std::copy_n(m_bytes.data() + m_at, n, buffer);
        m_at += n;
        return static_cast<long>(n);
    }
    // How far the reader has read, which lets tests bound how much it took from the source.
    [[nodiscard]] size_t consumed() const { return m_at; }

private:
    std::string m_bytes;
    size_t m_chunk;
    bool m_failAtEnd;
    size_t m_at = 0;
};

// Copies the client's body into a string of bodyLength bytes.
std::string body(const WinInetHttpClient& client) {
    std::string out(client.bodyLength(), '\0');
    // Skipped for an empty body, since bodyBytes answers false when there is nothing to copy.
    if (!out.empty()) {
        EXPECT_TRUE(client.bodyBytes(reinterpret_cast<uint8_t*>(out.data()), out.size()));
    }
    return out;
}

}  // namespace

// An empty text still gives one empty piece, and a trailing delimiter gives a trailing empty
// piece.
TEST(HttpClientTest, SplitKeepsEveryPieceEmptyOnesIncluded) {
    const struct {
        std::u16string text, delimiter;
        std::vector<std::u16string> pieces;
    } cases[] = {
        {u"a::b", u":", {u"a", u"", u"b"}},
        {u"a:b:", u":", {u"a", u"b", u""}},
        {u"abc", u":", {u"abc"}},
        {u"", u":", {u""}},
        {u"x\r\ny\r\n", u"\r\n", {u"x", u"y", u""}},
    };
    for (const auto& c : cases) EXPECT_EQ(WinInetHttpClient::split(c.text, c.delimiter), c.pieces);
}

// The code is -1 whenever it is missing or not a plain decimal, while the reason text after it is
// still kept.
TEST(HttpClientTest, StatusLineGivesCodeAndText) {
    const struct {
        std::u16string line;
        int code;
        std::u16string text;
    } cases[] = {
        {u"HTTP/1.0 404 Not Found\r\n", 404, u"Not Found"},
        {u"HTTP/1.1 200 OK\r\n", 200, u"OK"},
        {u"HTTP/1.0 500 Very  Bad Thing\r\n", 500, u"Very  Bad Thing"},
        {u"HTTP/1.0 204 \r\n", 204, u""},
        // Too short to carry a reason: no code to trust, and nothing is cut past the text's start.
        {u"HTTP/1.0 200\r\n", -1, u""},
        {u"HTTP/1.0\r\n", -1, u""},
        {u"\r\n", -1, u""},
        // Codes that are not plain decimals.
        {u"HTTP/1.0 -200 Odd\r\n", -1, u"Odd"},
        {u"HTTP/1.0 2x0 Odd\r\n", -1, u"Odd"},
        {u"HTTP/1.0 99999999999999999999 Big\r\n", -1, u"Big"},
    };
    for (const auto& c : cases) {
        WinInetHttpClient client;
        // The extra line end closes the header block, so each status line is parsed as a whole
        // response head.
        client.parseResponseHeaders(c.line + u"\r\n");
        EXPECT_EQ(client.statusCode(), c.code) << std::string(c.line.begin(), c.line.end());
        // Even with no code to trust, parsing leaves a status text, empty when nothing follows the
        // code.
        ASSERT_NE(client.statusText(), nullptr);
        EXPECT_EQ(*client.statusText(), c.text);
    }
}

// Lines without a colon, or with nothing before it, add no header, so neither can be looked up.
TEST(HttpClientTest, HeaderNamesCompareWithoutCaseAndValuesAreTrimmed) {
    WinInetHttpClient client;
    client.parseResponseHeaders(
        u"HTTP/1.0 200 OK\r\nContent-Type:  text/plain \r\nX-Time: 12:30:01\r\nno colon here\r\n: empty name\r\n\r\n");
    EXPECT_EQ(client.responseHeader(u"content-type"), u"text/plain");
    EXPECT_EQ(client.responseHeader(u"CONTENT-TYPE"), u"text/plain");
    EXPECT_EQ(client.responseHeader(u"x-time"), u"12:30:01");  // split at the first ':' only
    EXPECT_FALSE(client.responseHeader(u"no colon here").has_value());
    EXPECT_FALSE(client.responseHeader(u"").has_value());
}

// A request header is kept only when both its name and its value are non-empty.
TEST(HttpClientTest, RequestHeadersNeedNameAndValue) {
    WinInetHttpClient client;
    client.addRequestHeader(u"Accept", u"*/*");
    client.addRequestHeader(u"", u"x");
    client.addRequestHeader(u"Empty", u"");
    EXPECT_EQ(client.requestHeader(u"accept"), u"*/*");
    EXPECT_FALSE(client.requestHeader(u"Empty").has_value());
    // reset drops the stored request headers.
    client.reset();
    EXPECT_FALSE(client.requestHeader(u"Accept").has_value());
}

// The body as the response's Content-Length (or its chunks) allows: read progressively, refused when
// it cannot be a length, never past what was declared, and no body at all when the server stops
// short of what it declared or of the last chunk.
TEST(HttpClientTest, BodyFollowsContentLength) {
    // Only the status line; each case adds its own headers, the blank line and the body.
    const std::string head = "HTTP/1.0 200 OK\r\n";
    const struct {
        const char* name;
        std::string response;
        bool ok;
        std::string body;
        bool failAtEnd;
    } cases[] = {
        {"declared", head + "Content-Length: 5\r\n\r\nhello", true, "hello", false},
        {"no length reads no body", head + "\r\nhello", true, "", false},
        {"zero", head + "Content-Length: 0\r\n\r\nhello", true, "", false},
        {"stops at the length", head + "Content-Length: 3\r\n\r\nhello", true, "hel", false},
        {"short body is no body", head + "Content-Length: 100\r\n\r\nhi", false, "", false},
        {"one byte short", head + "Content-Length: 6\r\n\r\nhello", false, "", false},
        {"huge declared, little sent", head + "Content-Length: 16777216\r\n\r\nabc", false, "", false},
        {"negative refused", head + "Content-Length: -5\r\n\r\nhello", false, "", false},
        {"beyond the limit refused", head + "Content-Length: 16777217\r\n\r\nhello", false, "", false},
        {"overflowing refused", head + "Content-Length: 99999999999999999999\r\n\r\nhello", false, "", false},
        {"not a number refused", head + "Content-Length: 5x\r\n\r\nhello", false, "", false},
        {"failed read drops the body", head + "Content-Length: 10\r\n\r\nhello", false, "", true},
        {"bare LF lines", "HTTP/1.0 200 OK\nContent-Length: 2\n\nok", true, "ok", false},
        {"chunked", head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6;x=1\r\n world\r\n0\r\n\r\n", true,
         "hello world", false},
        {"chunked over a length", head + "Content-Length: 2\r\nTransfer-encoding: Chunked\r\n\r\nA\r\n0123456789\n0\n",
         true, "0123456789", false},
        {"chunked ends inside a chunk", head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhel", false, "", false},
        {"chunked ends before the last", head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n", false, "", false},
        {"chunked size cut", head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n1", false, "", false},
        {"chunk without its line end", head + "Transfer-Encoding: chunked\r\n\r\n2\r\nhello\r\n0\r\n", false, "",
         false},
        {"chunk size not a number", head + "Transfer-Encoding: chunked\r\n\r\nzz\r\nhello\r\n0\r\n", false, "", false},
        {"chunk past the limit", head + "Transfer-Encoding: chunked\r\n\r\n1000001\r\nx", false, "", false},
        {"chunk size of many digits", head + "Transfer-Encoding: chunked\r\n\r\n" + std::string(40, 'f') + "\r\nx",
         false, "", false},
        // The hex digits' ends: f, 1f, ff and F are sizes 15, 31, 255 and 15.
        {"chunk sizes with f", head + "Transfer-Encoding: chunked\r\n\r\nf\r\n" + std::string(15, 'a') + "\r\n1f\r\n" +
             std::string(31, 'b') + "\r\nff;x=f\r\n" + std::string(255, 'c') + "\r\nF\r\n" + std::string(15, 'd') +
             "\r\n0\r\n\r\n",
         true, std::string(15, 'a') + std::string(31, 'b') + std::string(255, 'c') + std::string(15, 'd'), false},
        {"chunk sizes with 9 and A", head + "Transfer-Encoding: chunked\r\n\r\n9\r\n123456789\r\na\r\n0123456789\r\n0\r\n",
         true, "1234567890123456789", false},
        {"chunk size g", head + "Transfer-Encoding: chunked\r\n\r\ng\r\n" + std::string(16, 'a') + "\r\n0\r\n", false, "",
         false},
        // A size line without digits is no size, never the last chunk.
        {"chunk size line empty", head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n\r\n", false, "", false},
        {"chunk size line an extension alone", head + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n;x=1\r\n", false, "",
         false},
        {"chunk size line blanks alone", head + "Transfer-Encoding: chunked\r\n\r\n \r\n", false, "", false},
    };
    // Each case's expected body is the same whether the response arrives a byte at a time, 7 bytes
    // at a time or in a single read.
    for (const auto& c : cases) {
        for (const size_t chunk : {size_t{1}, size_t{7}, size_t{4096}}) {
            MemorySource source(c.response, chunk, c.failAtEnd);
            WinInetHttpClient client;
            // A chunked response (hex sizes such as A for 10, optional ;extension, bare LF
            // endings) is read through its zero-size last chunk; Transfer-Encoding is found
            // whatever its case and wins over a Content-Length.
            EXPECT_EQ(client.readResponse(source), c.ok) << c.name << " chunk " << chunk;
            EXPECT_EQ(body(client), c.body) << c.name << " chunk " << chunk;
            EXPECT_EQ(client.statusCode(), 200) << c.name;  // a failed body keeps the status
        }
    }
}

// Chunks each inside the limit may not add up past it: 8 MiB + 1 twice is refused before the second
// chunk's bytes are read.
TEST(HttpClientTest, ChunksAddingUpPastTheLimitAreRefused) {
    // The hex sizes below depend on this limit: 800001 is 8 MiB + 1, and 7fffff is 8 MiB - 1.
    ASSERT_EQ(WinInetHttpClient::kMaxBodyBytes, 16u * 1024 * 1024);
    // Two chunks of this size come to 16 MiB + 2, two bytes over the limit.
    const std::string half(8u * 1024 * 1024 + 1, 'x');
    const std::string head = "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    const std::string first = head + "800001\r\n" + half + "\r\n";
    // Reads of 1 MiB keep the run short and bound how much can be read past the first chunk.
    MemorySource source(first + "800001\r\n" + half + "\r\n0\r\n\r\n", 1 << 20);
    WinInetHttpClient client;
    EXPECT_FALSE(client.readResponse(source));
    EXPECT_EQ(client.bodyLength(), 0u);
    // The refusal is reported as EFBIG.
    EXPECT_EQ(client.lastError(), EFBIG);
    // At most one read beyond the first chunk: the second size line is enough to refuse, before
    // its bytes are read.
    EXPECT_LE(source.consumed(), first.size() + (1u << 20));
    // Up to the limit exactly is a body.
    const std::string rest(8u * 1024 * 1024 - 1, 'y');
    // 8 MiB + 1 and 8 MiB - 1 add up to exactly 16 MiB, which is accepted.
    MemorySource whole(first + "7fffff\r\n" + rest + "\r\n0\r\n\r\n", 1 << 20);
    WinInetHttpClient full;
    EXPECT_TRUE(full.readResponse(whole));
    EXPECT_EQ(full.bodyLength(), WinInetHttpClient::kMaxBodyBytes);
}

// A size line that never ends is refused once it passes the longest a size line may be, whatever
// the server still sends: never read on to its end.
TEST(HttpClientTest, ASizeLineWithoutItsEndIsRefusedAtItsLimit) {
    // Sends the head and then the digit '1' without end, so the first chunk-size line never
    // finishes.
    class Endless final : public ByteSource {
    public:
        explicit Endless(std::string head) : m_head(std::move(head)) {}
        long receive(uint8_t* buffer, size_t length) override {
            if (m_at >= size_t{1} << 20) return 0;  // a megabyte of one size line: given up on
            const size_t n = std::min(length, size_t{512});
            // Up to 512 bytes a call: bytes of the head while any remain, then '1'.
            for (size_t i = 0; i < n; ++i, ++m_at) buffer[i] = m_at < m_head.size() ? static_cast<uint8_t>(m_head[m_at]) : '1';
            return static_cast<long>(n);
        }
        // Public so the test can see how much the client read.
        size_t m_at = 0;

    private:
        std::string m_head;
    };
    const std::string head = "HTTP/1.0 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
    Endless source(head);
    WinInetHttpClient client;
    EXPECT_FALSE(client.readResponse(source));
    EXPECT_EQ(client.bodyLength(), 0u);
    // The client may read up to 2 * 4096 bytes past the longest allowed size line, and no further.
    EXPECT_LE(source.m_at, head.size() + WinInetHttpClient::kMaxChunkLine + 2 * 4096);
}

// With no length declared the body is empty and the source is not read on.
TEST(HttpClientTest, NoBodyMeansNoReadAfterTheHeaders) {
    // Everything after the blank line stays unread when no length is declared.
    MemorySource source(std::string("HTTP/1.0 200 OK\r\n\r\n") + std::string(10000, 'x'), 16);
    WinInetHttpClient client;
    ASSERT_TRUE(client.readResponse(source));
    EXPECT_EQ(client.bodyLength(), 0u);
    // The 19-byte head arrives in reads of 16, so two reads (32 bytes) are enough; under 40 shows
    // there was no third read.
    EXPECT_LT(source.consumed(), 40u);
    uint8_t byte = 0;
    EXPECT_FALSE(client.bodyBytes(&byte, 1));  // an empty body answers 0
}

// Without a complete header block the client keeps no status: code -1 and no status text.
TEST(HttpClientTest, HeaderBlockThatNeverEndsIsRefused) {
    const struct {
        const char* name;
        std::string response;
    } cases[] = {
        {"ends before the blank line", "HTTP/1.0 200 OK\r\nContent-Length: 5\r\n"},
        {"nothing at all", ""},
        {"too big", "HTTP/1.0 200 OK\r\nX: " + std::string(HttpResponseReader::kMaxHeaderBytes, 'a') + "\r\n\r\n"},
    };
    for (const auto& c : cases) {
        MemorySource source(c.response, 4096);
        WinInetHttpClient client;
        EXPECT_FALSE(client.readResponse(source)) << c.name;
        EXPECT_EQ(client.statusCode(), -1) << c.name;
        EXPECT_EQ(client.statusText(), nullptr) << c.name;
        // Reading stops at the header size limit, even when the source has more to give.
        EXPECT_LE(source.consumed(), HttpResponseReader::kMaxHeaderBytes) << c.name;
    }
}

// Reads of 4 bytes deliver the 6-byte body over several passes.
TEST(HttpClientTest, ProgressListenerSeesEveryPass) {
    MemorySource source("HTTP/1.0 200 OK\r\nContent-Length: 6\r\n\r\nabcdef", 4);
    WinInetHttpClient client;
    std::vector<size_t> soFar;
    // The listener gets the body bytes read so far; its second argument is not used here.
    client.setProgressListener([&](size_t bytes, size_t) { soFar.push_back(bytes); });
    ASSERT_TRUE(client.readResponse(source));
    ASSERT_FALSE(soFar.empty());
    // The last report is the whole body, and the counts never go down.
    EXPECT_EQ(soFar.back(), 6u);
    EXPECT_TRUE(std::is_sorted(soFar.begin(), soFar.end()));
}

// The target is percent-escaped: space becomes %20 and the bytes C3 A9 become %C3%A9, while '?'
// and '=' stay as they are.
TEST(HttpClientTest, GetRequestEscapesTheTargetAndDropsInjectedHeaders) {
    // A header whose name or value holds CR or LF is left out, so X-Bad and X\nBad never reach the
    // request.
    const std::string request = HttpExchange::getRequest(
        "example.org", "/a b/\xC3\xA9?q=1", "CeHttp", {{"X-One", "1"}, {"X-Bad", "v\r\nX-Evil: 1"}, {"X\nBad", "2"}});
    EXPECT_EQ(request,
              "GET /a%20b/%C3%A9?q=1 HTTP/1.0\r\nHost: example.org\r\nUser-Agent: CeHttp\r\nPragma: no-cache\r\n"
              "X-One: 1\r\n\r\n");
    // An empty target becomes "/".
    EXPECT_EQ(HttpExchange::getRequest("h", "", "A", {}).substr(0, 19), "GET / HTTP/1.0\r\nHos");
}

// The host is taken apart from scheme, user info, port, path and query; a URL with no host, no
// scheme or a space in the host fails and leaves the host empty.
TEST(HttpClientTest, ConnectTakesTheHostAndAlwaysPort80) {
    const struct {
        std::u16string url;
        bool ok;
        std::string host;
    } cases[] = {
        {u"http://example.org:8080/x", true, "example.org"},
        {u"https://user:pw@example.org/x?y", true, "example.org"},
        {u"http://example.org?q", true, "example.org"},
        {u"http:///path", false, ""},
        {u"example.org", false, ""},
        {u"http://bad host/", false, ""},
    };
    for (const auto& c : cases) {
        WinInetHttpClient client;
        EXPECT_EQ(client.Connect(c.url), c.ok);
        EXPECT_EQ(client.host(), c.host);
        if (c.ok) {
            // The port written in the URL is ignored.
            EXPECT_EQ(client.port(), 80);
        }
    }
    // A port set for tests replaces 80 in later Connect calls.
    WinInetHttpClient::setPortForTesting(8123);
    WinInetHttpClient client;
    EXPECT_TRUE(client.Connect(u"http://example.org:8080/"));
    // Clearing the override before reading shows the port was fixed when Connect ran.
    WinInetHttpClient::setPortForTesting(0);
    EXPECT_EQ(client.port(), 8123);
}
