// WinInetHttpClient: request headers, the GET through the net seam, the response's parsing. Header
// bytes are read as Latin-1 (one byte, one unit). The declared body length is checked before any
// byte is kept, and the buffer grows with the bytes that arrive, never ahead of them.
#include "classlib/io/win_inet_http_client.h"

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "platform/device/http_exchange.h"
#include "runtime/log.h"

namespace {

// Zero means no test port is set, so Connect falls back to 80. The value is atomic so
// setPortForTesting and Connect may run on different threads.
std::atomic<uint16_t> g_testPort{0};

// The static_assert below ties this text to the constant: changing kRequestDeadlineMillis stops
// the build until both agree.
constexpr char kDeadlineText[] = "the request took longer than its 60 s";
static_assert(WinInetHttpClient::kRequestDeadlineMillis == 60000, "kDeadlineText names the deadline");

// Only 'A' to 'Z' move, by 32 (for example 'H' 0x48 becomes 'h' 0x68). Every other unit, non-ASCII
// letters included, keeps its value.
char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }

bool isBlank(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

// Strips space, tab, CR and LF from both ends. Text made only of blanks comes back empty.
std::u16string trimmed(const std::u16string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

// ASCII letters made small (header values compared without regard to case).
std::u16string lowered(std::u16string text) {
    for (char16_t& c : text) c = lowerAscii(c);
    return text;
}

// Answers 0 to 15 for a hexadecimal digit in either case, and -1 for anything else; the chunk-size
// parser treats -1 as a malformed size.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Each byte becomes the unit of the same value (0xE9 becomes U+00E9). The cast through unsigned
// char keeps bytes above 0x7F from sign-extending into the high units.
std::u16string fromLatin1(const std::string& bytes) {
    std::u16string out(bytes.size(), u'\0');
    std::transform(bytes.begin(), bytes.end(), out.begin(), [](char c) { return static_cast<char16_t>(static_cast<unsigned char>(c)); });
    return out;
}

// The low 8 bits of every unit (header names and values travel as bytes).
std::string toLatin1(const std::u16string& text) {
    std::string out(text.size(), '\0');
    // The mask keeps the low byte only, so U+20AC is sent as the single byte 0xAC.
    std::transform(text.begin(), text.end(), out.begin(), [](char16_t c) { return static_cast<char>(c & 0xFF); });
    return out;
}

// A plain decimal of at most 18 digits (no sign, no blanks inside); nullopt otherwise.
std::optional<int64_t> parseDecimal(const std::u16string& text) {
    // Eighteen digits keep value*10 + digit below the int64 maximum, so the loop cannot overflow.
    // "", "-1", "+5" and " 5" all give nullopt.
    if (text.empty() || text.size() > 18) return std::nullopt;
    int64_t value = 0;
    for (char16_t c : text) {
        if (c < u'0' || c > u'9') return std::nullopt;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The host of a url: after "://" and any user part, up to the port, path, query or fragment.
std::optional<std::string> hostOf(const std::u16string& url) {
    const size_t scheme = url.find(u"://");
    if (scheme == std::u16string::npos) return std::nullopt;
    const size_t start = scheme + 3;
    size_t end = url.find_first_of(u"/?#", start);
    if (end == std::u16string::npos) end = url.size();
    std::u16string authority = url.substr(start, end - start);
    const size_t at = authority.rfind(u'@');
    if (at != std::u16string::npos) authority.erase(0, at + 1);
    const size_t colon = authority.find(u':');
    if (colon != std::u16string::npos) authority.erase(colon);
    if (authority.empty()) return std::nullopt;
    std::string host;
    for (char16_t c : authority) {
        // Controls, spaces and anything outside printable ASCII make the whole url hostless rather
        // than being passed on.
        if (c <= 0x20 || c >= 0x7F) return std::nullopt;
        host += static_cast<char>(c);
    }
    return host;
}

}  // namespace

// Case-blind ordering makes "Content-Length" and "content-length" one key. A later operator[]
// store replaces the value but keeps the spelling that was inserted first.
bool HeaderNameLess::operator()(const std::u16string& a, const std::u16string& b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return lowerAscii(x) < lowerAscii(y); });
}

// Static, so the port applies to every client's next Connect; clients already connected keep their
// port.
void WinInetHttpClient::setPortForTesting(uint16_t port) { g_testPort.store(port); }

WinInetHttpClient::~WinInetHttpClient() { close(); }

void WinInetHttpClient::setError(int code, const std::string& text) {
    m_errorCode = code;
    m_errorText = text;
}

// Leaves m_errorText as it was, so the text may still describe an earlier failure.
void WinInetHttpClient::setError(int code) { m_errorCode = code; }

void WinInetHttpClient::report(const char* title, const std::string& text) const {
    // Nothing is logged unless setDiagnostics(true) was called.
    if (m_diagnostics) Log::warn("%s: %s", title, text.c_str());
}

bool WinInetHttpClient::Connect(const std::u16string& url) {
    // Closing first means a url with no host leaves the client without a host, so a later
    // SendByGet answers -1.
    close();
    const std::optional<std::string> host = hostOf(url);
    if (!host) {
        setError(EINVAL, "no host in the url");
        report("WinInetHttpClient::Connect", "InternetConnect fail: " + m_errorText);
        return false;
    }
    m_host = *host;
    const uint16_t testPort = g_testPort.load();
    // Any port written in the url has already been cut off by hostOf; only the test override can
    // replace 80.
    m_port = testPort != 0 ? testPort : 80;
    return true;
}

void WinInetHttpClient::close() {
    // reset clears the error, the request headers and the response; close additionally forgets the
    // host, the port and the listener.
    reset();
    m_host.clear();
    m_port = 0;
    clearProgressListener();
}

void WinInetHttpClient::reset() {
    m_errorText.clear();
    m_errorCode = 0;
    m_requestHeaders.clear();
    (void)resetResponse();
}

// Restores the invariant from the header (status -1, empty body, no status text), but leaves the
// error and the request headers alone.
int WinInetHttpClient::resetResponse() {
    m_responseHeaders.clear();
    m_rawHeaders.clear();
    m_statusText.reset();
    m_statusCode = -1;
    m_body.clear();
    return -1;
}

void WinInetHttpClient::addRequestHeader(const std::u16string& name, const std::u16string& value) {
    // An empty name or value is dropped without an error. A name differing only in case replaces
    // the earlier value.
    if (name.empty() || value.empty()) return;
    m_requestHeaders[name] = value;
}

std::optional<std::u16string> WinInetHttpClient::requestHeader(const std::u16string& name) const {
    const auto it = m_requestHeaders.find(name);
    if (it == m_requestHeaders.end()) return std::nullopt;
    return it->second;
}

// The pointer aims into m_statusText and holds only until the response is reset or parsed again.
const std::u16string* WinInetHttpClient::statusText() const { return m_statusText ? &*m_statusText : nullptr; }

std::optional<std::u16string> WinInetHttpClient::responseHeader(const std::u16string& name) const {
    const auto it = m_responseHeaders.find(name);
    if (it == m_responseHeaders.end()) return std::nullopt;
    return it->second;
}

bool WinInetHttpClient::bodyBytes(uint8_t* buffer, size_t length) const {
    // Exactly m_body.size() bytes are copied; the rest of a larger buffer is left untouched. An
    // empty body answers false even when the buffer is fine.
    if (m_body.empty() || !buffer || length == 0 || length < m_body.size()) return false;
    std::copy(m_body.begin(), m_body.end(), buffer);
    return true;
}

// "a\n\nb" split on "\n" gives {"a", "", "b"}. Text without the delimiter, the empty text
// included, gives a single piece.
std::vector<std::u16string> WinInetHttpClient::split(const std::u16string& text, const std::u16string& delimiter) {
    std::vector<std::u16string> pieces;
    // An empty needle would be found at every position without start ever advancing, so the whole
    // text is returned as one piece.
    if (delimiter.empty()) return {text};
    size_t start = 0;
    for (size_t at = text.find(delimiter); at != std::u16string::npos; at = text.find(delimiter, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + delimiter.size();
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

void WinInetHttpClient::parseResponseHeaders(const std::u16string& raw) {
    m_responseHeaders.clear();
    m_statusText.reset();
    m_statusCode = -1;
    const std::vector<std::u16string> lines = split(raw, u"\n");
    // Empty raw text splits to {""}, so the status text stays null and the code stays -1.
    if (lines.empty() || lines.front().empty()) return;

    // "HTTP/1.0 404 Not Found\r": the code is the second piece; the reason is the rest, its
    // carriage return dropped. A line without a reason has no code we can trust.
    const std::vector<std::u16string> pieces = split(lines.front(), u" ");
    std::u16string text;
    if (pieces.size() >= 3) {
        const std::optional<int64_t> code = parseDecimal(pieces[1]);
        // "HTTP/1.1 200 OK\r" splits to {"HTTP/1.1", "200", "OK\r"}, giving code 200. A
        // non-numeric code, or one above 999, keeps -1.
        m_statusCode = code && *code <= 999 ? static_cast<int>(*code) : -1;
        // Split keeps empty pieces, so joining them with single spaces rebuilds the reason as
        // sent: "Not  Found" comes back with both spaces.
        for (size_t i = 2; i < pieces.size(); ++i) {
            if (i > 2) text += u' ';
            text += pieces[i];
        }
        if (!text.empty() && text.back() == u'\r') text.pop_back();
    }
    // Set even when empty: "HTTP/1.0 200\r" has only two pieces, so it gives code -1 and an empty,
    // non-null status text.
    m_statusText = text;

    for (size_t i = 1; i < lines.size(); ++i) {
        const std::u16string line = trimmed(lines[i]);
        const size_t colon = line.find(u':');
        if (colon == std::u16string::npos) continue;
        std::u16string name = trimmed(line.substr(0, colon));
        if (name.empty()) continue;
        m_responseHeaders[std::move(name)] = trimmed(line.substr(colon + 1));
    }
}

bool WinInetHttpClient::ReadResponseHeader(HttpResponseReader& reader) {
    std::string block;
    // A failed header block sets EPROTO but leaves the earlier error text in place.
    if (!reader.readHeaderBlock(block)) {
        setError(EPROTO);
        report("WinInetHttpClient::ReadResponseHeader", "HttpQueryInfo failed, error = " + std::to_string(EPROTO));
        return false;
    }
    m_rawHeaders = fromLatin1(block);
    parseResponseHeaders(m_rawHeaders);
    return true;
}

bool WinInetHttpClient::ReadResponseContent(HttpResponseReader& reader) {
    m_body.clear();
    const std::optional<std::u16string> coding = responseHeader(u"Transfer-Encoding");
    // A Transfer-Encoding containing "chunked" in any case wins before Content-Length is looked
    // at.
    if (coding && lowered(*coding).find(u"chunked") != std::u16string::npos) return ReadChunkedContent(reader);
    const std::optional<std::u16string> declared = responseHeader(u"Content-Length");
    if (!declared) {
        report("WinInetHttpClient::ReadResponseContent", "Could not find Content-Length property.");
        // With no declared length nothing is read: the call succeeds with an empty body.
        return true;
    }
    // A negative, malformed or oversized length is refused rather than trusted for an allocation.
    const std::optional<int64_t> length = parseDecimal(*declared);
    // Exactly kMaxBodyBytes (16777216) is still accepted; one byte more is refused with EFBIG.
    if (!length || *length > static_cast<int64_t>(kMaxBodyBytes)) {
        setError(EFBIG, "Content-Length refused");
        report("WinInetHttpClient::ReadResponseContent", m_errorText);
        return false;
    }
    const size_t wanted = static_cast<size_t>(*length);
    std::vector<uint8_t> body;
    // The reservation is capped at 64 KiB, so a declared 10 MiB starts with 64 KiB and the vector
    // grows only as data arrives.
    body.reserve(std::min<size_t>(wanted, 64 * 1024));
    if (!readBodyBytes(reader, wanted, body)) return false;
    // The server closed before sending what it declared: the body is not whole, so it is no body.
    if (body.size() < wanted) return bodyCutShort(body.size(), wanted);
    m_body = std::move(body);
    return true;
}

bool WinInetHttpClient::readBodyBytes(HttpResponseReader& reader, size_t wanted, std::vector<uint8_t>& body) {
    uint8_t chunk[16 * 1024];
    // The target is relative to the bytes already held, so the chunked reader can append chunk
    // after chunk into one vector.
    const size_t target = body.size() + wanted;
    while (body.size() < target) {
        // Each read asks for no more than what remains, so it never consumes the line that follows
        // a chunk's data.
        const long got = reader.readBody(chunk, std::min(sizeof chunk, target - body.size()));
        if (got < 0) {
            setError(reader.lastError(), "the connection failed while reading the body");
            report("WinInetHttpClient::ReadResponseContent", "InternetReadFile failed, error = " + std::to_string(m_errorCode));
            return false;
        }
        // Zero bytes means the source ended. The loop stops with true and leaves the short count
        // for the caller to judge.
        if (got == 0) break;
        body.insert(body.end(), chunk, chunk + got);
        // The listener gets the bytes so far and the vector's capacity after every read that added
        // data.
        if (m_listener) m_listener(body.size(), body.capacity());
    }
    return true;
}

bool WinInetHttpClient::bodyCutShort(size_t got, size_t wanted) {
    // Both cut-short helpers return false, so callers can return their result directly.
    setError(EPROTO, "the body ended after " + std::to_string(got) + " of " + std::to_string(wanted) + " bytes");
    report("WinInetHttpClient::ReadResponseContent", m_errorText);
    return false;
}

bool WinInetHttpClient::chunksCutShort(size_t got) {
    setError(EPROTO, "the chunked body broke off after " + std::to_string(got) + " bytes, before its last chunk");
    report("WinInetHttpClient::ReadResponseContent", m_errorText);
    return false;
}

// A chunked body (a server may send one even to an HTTP/1.0 request): hexadecimal sizes, each on
// its own line with any extension after ';', its bytes and a line end; the body is whole only at the
// chunk of size 0. Trailers after it are not read.
bool WinInetHttpClient::ReadChunkedContent(HttpResponseReader& reader) {
    std::vector<uint8_t> body;
    for (;;) {
        std::string line;
        if (!reader.readLine(line, kMaxChunkLine)) return chunksCutShort(body.size());
        // For "1a;ext=x" the size ends at the ';', giving 0x1a = 26 bytes. A blank or tab also
        // ends the digits.
        const size_t end = std::min(line.find(';'), line.size());
        size_t size = 0, digits = 0;
        for (size_t i = 0; i < end && line[i] != ' ' && line[i] != '\t'; ++i, ++digits) {
            const int value = hexDigit(line[i]);
            if (value < 0) {
                setError(EPROTO, "a chunk size that is not a number");
                report("WinInetHttpClient::ReadResponseContent", m_errorText);
                return false;
            }
            // Once past the most a body may hold it stops growing: the size check below refuses it.
            if (size <= kMaxBodyBytes) size = size * 16 + static_cast<size_t>(value);
        }
        // An empty line, or one starting with ';' or a blank, has no digits and is refused.
        if (digits == 0) {
            setError(EPROTO, "a chunk without its size");
            report("WinInetHttpClient::ReadResponseContent", m_errorText);
            return false;
        }
        if (size == 0) break;
        // body.size() never exceeds kMaxBodyBytes here, so the subtraction cannot wrap; the
        // running total stays within the limit.
        if (size > kMaxBodyBytes - body.size()) {
            setError(EFBIG, "chunked body refused: longer than " + std::to_string(kMaxBodyBytes) + " bytes");
            report("WinInetHttpClient::ReadResponseContent", m_errorText);
            return false;
        }
        const size_t before = body.size();
        if (!readBodyBytes(reader, size, body)) return false;
        // After a chunk's data the next line must read back empty; anything else, or too few
        // bytes, counts as a broken body.
        if (body.size() - before < size || !reader.readLine(line, kMaxChunkLine) || !line.empty())
            return chunksCutShort(body.size());
    }
    m_body = std::move(body);
    return true;
}

bool WinInetHttpClient::readResponse(ByteSource& source) {
    (void)resetResponse();
    HttpResponseReader reader(source);
    if (!ReadResponseHeader(reader)) {
        (void)resetResponse();
        return false;
    }
    // A failed body read drops the body; the status and headers stay answerable.
    return ReadResponseContent(reader);
}

int WinInetHttpClient::SendByGet(const std::string& path, const std::string& query) {
    (void)resetResponse();
    // Without a successful Connect there is no host; the call answers -1 without setting an error.
    if (m_host.empty()) return -1;
    // The two are joined as given: "/a" with "?b=1" requests "/a?b=1".
    const std::string object = path + query;
    report("WinInetHttpClient::SendByGet", "finalUrl: " + object);
    HttpExchange::Headers headers;
    // Names and values go out through toLatin1, one byte per unit.
    for (const auto& [name, value] : m_requestHeaders) headers.emplace_back(toLatin1(name), toLatin1(value));
    HttpExchange exchange;
    if (!exchange.open(m_host, m_port, kTimeoutMillis, kRequestDeadlineMillis) ||
        !exchange.send(HttpExchange::getRequest(m_host, object, "CeHttp", headers))) {
        setError(exchange.lastError());
        // When the exchange timed out, the fixed deadline text replaces whatever text was held.
        if (exchange.timedOut()) m_errorText = kDeadlineText;
        report("WinInetHttpClient::SendByGet", "HttpSendRequest fail: " + std::to_string(m_errorCode));
        return -1;
    }
    if (readResponse(exchange)) return 1;
    // A timed-out exchange overrides whatever error the failed response read set.
    if (exchange.timedOut()) setError(ETIMEDOUT, kDeadlineText);
    return -1;
}
