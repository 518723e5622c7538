// The response reader and the request: header block found by its blank line (CR LF or a bare LF,
// as lenient servers send), body bytes handed on as they come.
#include "platform/device/http_exchange.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "runtime/clock.h"

namespace {

// Upper bound on the bytes asked of the source in one receive.
constexpr size_t kChunk = 4096;

// End of the header block in `text` (the index just past its blank line), or npos.
size_t headerBlockEnd(const std::string& text) {
    // Finds an LF followed by LF or by CR LF. In "HTTP/1.0 200 OK\r\n\r\n" the LF at 16 is
    // followed by CR and LF, so the result is 19. In "a\n\nbody" the result is 3.
    for (size_t i = text.find('\n'); i != std::string::npos; i = text.find('\n', i + 1)) {
        size_t next = i + 1;
        if (next < text.size() && text[next] == '\r') ++next;
        if (next < text.size() && text[next] == '\n') return next + 1;
    }
    return std::string::npos;
}

// Each line ended by CR LF, whatever ended it before.
std::string withCrLf(std::string_view block) {
    std::string out;
    out.reserve(block.size() + 16);
    size_t start = 0;
    while (start < block.size()) {
        // Splits at each LF, drops a CR right before it, and ends every piece with CR LF, the last
        // one too. "A\nB\r\n\n" becomes "A\r\nB\r\n\r\n".
        size_t end = block.find('\n', start);
        if (end == std::string::npos) end = block.size();
        size_t lineEnd = end;
        if (lineEnd > start && block[lineEnd - 1] == '\r') --lineEnd;
        out.append(block.substr(start, lineEnd - start));
        out.append("\r\n");
        start = end + 1;
    }
    return out;
}

bool headerTextIsSafe(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

}  // namespace

bool HttpResponseReader::readHeaderBlock(std::string& out) {
    out.clear();
    size_t end = headerBlockEnd(m_held);
    uint8_t chunk[kChunk];
    while (end == std::string::npos) {
        if (m_held.size() >= kMaxHeaderBytes) return false;
        // The read is cut to the room left, so m_held never passes kMaxHeaderBytes.
        const long got = m_source.receive(chunk, std::min(kChunk, kMaxHeaderBytes - m_held.size()));
        if (got <= 0) return false;
        // Scanning starts three bytes back, so a blank line split across two reads is still found
        // without scanning the whole block again.
        const size_t scanFrom = m_held.size() > 3 ? m_held.size() - 3 : 0;
        m_held.append(reinterpret_cast<const char*>(chunk), static_cast<size_t>(got));
        const size_t found = headerBlockEnd(m_held.substr(scanFrom));
        if (found != std::string::npos) end = scanFrom + found;
    }
    if (end > kMaxHeaderBytes) return false;
    out = withCrLf(std::string_view(m_held).substr(0, end));
    // Bytes past the block stay in m_held as the start of the body; m_heldAt marks where they
    // begin.
    m_heldAt = end;
    return true;
}

long HttpResponseReader::readBody(uint8_t* buffer, size_t length) {
    if (length == 0) return 0;
    // Bytes already held are handed on first, with no read from the source; the source is read
    // only once they run out.
    if (m_heldAt < m_held.size()) {
        const size_t n = std::min(length, m_held.size() - m_heldAt);
        std::memcpy(buffer, m_held.data() + m_heldAt, n);
        m_heldAt += n;
        return static_cast<long>(n);
    }
    return m_source.receive(buffer, length);
}

bool HttpResponseReader::readLine(std::string& out, size_t maxLength) {
    out.clear();
    for (;;) {
        if (m_heldAt == m_held.size()) {
            // Held bytes all handed on: the next piece replaces them.
            uint8_t chunk[kChunk];
            const long got = m_source.receive(chunk, kChunk);
            if (got <= 0) return false;
            // Replacing the held bytes, rather than adding to them, keeps m_held at one chunk at
            // most.
            m_held.assign(reinterpret_cast<const char*>(chunk), static_cast<size_t>(got));
            m_heldAt = 0;
        }
        const size_t lineFeed = m_held.find('\n', m_heldAt);
        const size_t end = lineFeed == std::string::npos ? m_held.size() : lineFeed;
        out.append(m_held, m_heldAt, end - m_heldAt);
        m_heldAt = lineFeed == std::string::npos ? end : end + 1;
        // One byte over maxLength is allowed for a CR before the LF: with maxLength 8,
        // "12345678\r\n" passes as "12345678". A longer line fails here, before the line is
        // complete.
        if (out.size() > maxLength + 1) return false;
        if (lineFeed != std::string::npos) {
            if (!out.empty() && out.back() == '\r') out.pop_back();
            return out.size() <= maxLength;
        }
    }
}

bool HttpExchange::open(const std::string& host, uint16_t port, int timeoutMillis, int64_t deadlineMillis) {
    m_timeoutMillis = timeoutMillis;
    // The deadline is absolute: the clock now plus deadlineMillis. m_timedOut is reset so a new
    // open starts clean.
    m_deadline = Runtime::clock().monotonicMillis() + deadlineMillis;
    m_timedOut = false;
    if (!m_socket.create()) return false;
    m_socket.setTimeouts(timeoutMillis);
    return m_socket.connect(host, port);
}

bool HttpExchange::withinDeadline() {
    const int64_t left = m_deadline - Runtime::clock().monotonicMillis();
    if (left <= 0) {
        m_timedOut = true;
        return false;
    }
    // The wait is the per-wait limit or the time left, whichever is smaller; a limit of 0 or less
    // leaves only the deadline. With a 5000 ms limit and 1200 ms left, the wait is 1200 ms.
    const int64_t wait = m_timeoutMillis > 0 ? std::min<int64_t>(m_timeoutMillis, left) : left;
    m_socket.setTimeouts(static_cast<int>(std::min<int64_t>(wait, INT32_MAX)));
    return true;
}

long HttpExchange::receive(uint8_t* buffer, size_t length) {
    if (!withinDeadline()) return -1;
    const long got = m_socket.receive(buffer, length, 0);
    // Bytes that came after the deadline (or a wait it cut short) are a request that took too long.
    if (Runtime::clock().monotonicMillis() >= m_deadline) {
        m_timedOut = true;
        return -1;
    }
    return got;
}

bool HttpExchange::send(const std::string& request) {
    size_t at = 0;
    // Sends can be partial, so the loop goes on from `at`, checking the deadline before each part.
    while (at < request.size()) {
        if (!withinDeadline()) return false;
        const long sent = m_socket.send(request.data() + at, request.size() - at, 0);
        if (sent <= 0) return false;
        at += static_cast<size_t>(sent);
    }
    return true;
}

std::string HttpExchange::getRequest(const std::string& host, const std::string& object, const std::string& agent,
                                     const Headers& headers) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string target;
    // An empty object becomes "/". Bytes up to 0x20 and from 0x7F on become %XX in uppercase hex:
    // a space becomes "%20" and 0xE9 becomes "%E9".
    for (const unsigned char c : object.empty() ? std::string("/") : object) {
        if (c <= 0x20 || c >= 0x7F) {
            target += '%';
            target += kHex[c >> 4];
            target += kHex[c & 15];
        } else {
            target += static_cast<char>(c);
        }
    }
    std::string request = "GET " + target + " HTTP/1.0\r\n";
    if (headerTextIsSafe(host)) request += "Host: " + host + "\r\n";
    request += "User-Agent: " + agent + "\r\nPragma: no-cache\r\n";
    for (const auto& [name, value] : headers) {
        if (headerTextIsSafe(name) && headerTextIsSafe(value)) request += name + ": " + value + "\r\n";
    }
    // The blank line ends the header block.
    request += "\r\n";
    return request;
}
