/*
 * Drives one libcurl easy handle through its own multi handle, so that the reader pulls the data
 * in steps. OnBody holds one received piece at a time in m_pending and pauses libcurl until
 * Receive has copied that piece out. Step performs work, records completion, and otherwise waits
 * up to 100 ms, throwing once nothing has happened for URLSettings::silenceTimeoutMs. Start runs
 * until the first piece arrives or the transfer ends, RunToEnd discards the body until the end,
 * and Receive hands out pieces and reports the final result.
 */
#include "import/url/CurlTransfer.h"

#include "import/url/URLSettings.h"
#include "platform/CException.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

CurlTransfer::CurlTransfer(std::string name) : m_name(std::move(name))
{
    m_easy = curl_easy_init();
    m_multi = curl_multi_init();
    // A failure of either handle, including when libcurl could not be loaded, is reported as
    // ENOMEM.
    if (m_easy == nullptr || m_multi == nullptr) {
        curl_easy_cleanup(m_easy);
        curl_multi_cleanup(m_multi);
        throw CFileException(CFileException::genericException, ENOMEM, m_name);
    }
    // m_error is a member, so libcurl can write into it for the whole life of the handle.
    curl_easy_setopt(m_easy, CURLOPT_ERRORBUFFER, m_error);
    curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(m_easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(URLSettings::connectTimeoutMs));
    // This limit covers sizes libcurl knows in advance; OnBody enforces the same limit on the
    // bytes actually received.
    curl_easy_setopt(m_easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(URLSettings::maxBodyBytes));
    curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, &CurlTransfer::OnBody);
    curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_HEADERFUNCTION, &CurlTransfer::OnHeader);
    curl_easy_setopt(m_easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(m_easy, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::OnProgress);
    curl_easy_setopt(m_easy, CURLOPT_XFERINFODATA, this);
    // libcurl calls OnProgress only while progress reporting is switched on.
    curl_easy_setopt(m_easy, CURLOPT_NOPROGRESS, 0L);
    if (!URLSettings::caFile.empty())
        curl_easy_setopt(m_easy, CURLOPT_CAINFO, URLSettings::caFile.c_str());
}

CurlTransfer::~CurlTransfer()
{
    // The easy handle must leave the multi handle before either one is cleaned up.
    if (m_added)
        curl_multi_remove_handle(m_multi, m_easy);
    curl_easy_cleanup(m_easy);
    curl_multi_cleanup(m_multi);
}

size_t CurlTransfer::OnBody(char* data, size_t size, size_t count, void* self)
{
    auto* transfer = static_cast<CurlTransfer*>(self);
    const size_t bytes = size * count;
    // Held back until the reader has taken the piece before.
    if (transfer->m_pendingPosition < transfer->m_pending.size()) {
        // m_paused tells Receive to resume the handle once the current piece is used up; libcurl
        // then offers the same data again.
        transfer->m_paused = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    // Returning fewer bytes than given ends the transfer with CURLE_WRITE_ERROR, which
    // ThrowFailure turns into EFBIG through m_bodyTooLong.
    if (transfer->m_bodyBytes + bytes > URLSettings::maxBodyBytes) {
        transfer->m_bodyTooLong = true;
        return 0;
    }
    transfer->m_bodyBytes += bytes;
    // The new piece replaces the previous one, which the check above showed was fully read.
    transfer->m_pending.assign(data, data + bytes);
    transfer->m_pendingPosition = 0;
    transfer->m_lastActivity = std::chrono::steady_clock::now();
    return bytes;
}

size_t CurlTransfer::OnHeader(char* data, size_t size, size_t count, void* self)
{
    auto* transfer = static_cast<CurlTransfer*>(self);
    const size_t bytes = size * count;
    transfer->m_lastActivity = std::chrono::steady_clock::now();
    if (transfer->m_observer) {
        std::string line(data, bytes);
        // The line ending is stripped, so an observer sees, for example, "HTTP/1.0 200 OK".
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
            line.pop_back();
        transfer->m_observer(line);
    }
    return bytes;
}

int CurlTransfer::OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded)
{
    auto* transfer = static_cast<CurlTransfer*>(self);
    // Only a change in the byte total counts as activity, so callbacks during a stall do not hold
    // off the silence timeout.
    if (downloaded + uploaded != transfer->m_progress) {
        transfer->m_progress = downloaded + uploaded;
        transfer->m_lastActivity = std::chrono::steady_clock::now();
    }
    return 0;
}

void CurlTransfer::Add()
{
    if (m_added)
        return;
    // The silence clock starts from the moment the transfer is added.
    m_lastActivity = std::chrono::steady_clock::now();
    curl_multi_add_handle(m_multi, m_easy);
    m_added = true;
}

void CurlTransfer::Step()
{
    int running = 0;
    curl_multi_perform(m_multi, &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == m_easy) {
            m_done = true;
            m_result = message->data.result;
        }
    }
    // No waiting while the transfer is done or a piece is unread; the unread piece must be taken
    // first.
    if (m_done || m_pendingPosition < m_pending.size())
        return;
    curl_multi_poll(m_multi, nullptr, 0, 100, nullptr);
    if (URLSettings::waitHook)
        URLSettings::waitHook();
    const auto silent = std::chrono::steady_clock::now() - m_lastActivity;
    // Silence is measured from the last header, body piece or progress change, not from the start.
    if (silent > std::chrono::milliseconds(URLSettings::silenceTimeoutMs))
        throw CFileException(CFileException::genericException, ETIMEDOUT, m_name);
}

void CurlTransfer::Start()
{
    Add();
    // Stops with a piece still unread and leaves it for Receive.
    while (!m_done && m_pendingPosition == m_pending.size())
        Step();
}

void CurlTransfer::RunToEnd()
{
    Add();
    while (!m_done) {
        // Each piece is dropped before the next step, so OnBody never pauses and the response body
        // is discarded.
        m_pending.clear();
        m_pendingPosition = 0;
        Step();
    }
}

std::string CurlTransfer::ErrorText() const
{
    if (m_bodyTooLong)
        return "The data are longer than " + std::to_string(URLSettings::maxBodyBytes) + " bytes.";
    // libcurl's detailed message comes first; the generic text for the result code is used only
    // when that message is empty.
    return m_error[0] != '\0' ? std::string(m_error) : std::string(curl_easy_strerror(m_result));
}

void CurlTransfer::ThrowIfNotConnected(const std::string& host, int port) const
{
    // A transfer that is still running has not failed to connect.
    if (!m_done)
        return;
    switch (m_result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        break;
    default:
        return;
    }
    const std::string name = "socket " + host + ":" + std::to_string(port) + ": Error: "
        + std::to_string(static_cast<int>(m_result)) + " (" + ErrorText() + ")";
    throw CFileException(CFileException::genericException, -1, name);
}

void CurlTransfer::ThrowFailure() const
{
    // Any result not listed below is reported as EIO.
    int code = EIO;
    switch (m_result) {
    case CURLE_OPERATION_TIMEDOUT: code = ETIMEDOUT; break;
    case CURLE_FILESIZE_EXCEEDED: code = EFBIG; break;
    case CURLE_WRITE_ERROR: code = m_bodyTooLong ? EFBIG : EIO; break;
    case CURLE_PARTIAL_FILE: code = ECONNABORTED; break;
    case CURLE_RECV_ERROR: code = ECONNRESET; break;
    default: break;
    }
    throw CFileException(CFileException::genericException, code, m_name);
}

size_t CurlTransfer::Receive(char* buffer, size_t count)
{
    Add();
    while (m_pendingPosition == m_pending.size()) {
        if (m_done) {
            if (m_result != CURLE_OK)
                ThrowFailure();
            return 0;
        }
        // A paused handle is resumed instead of stepped, and the loop checks again, because
        // resuming can deliver the held piece at once.
        if (m_paused) {
            m_paused = false;
            curl_easy_pause(m_easy, CURLPAUSE_CONT);
            continue;
        }
        Step();
    }
    // Copies at most count bytes; the rest of the piece stays for the next call.
    const size_t piece = std::min(count, m_pending.size() - m_pendingPosition);
    std::memcpy(buffer, m_pending.data() + m_pendingPosition, piece);
    m_pendingPosition += piece;
    return piece;
}

void CurlTransfer::Send(const char*, size_t)
{
    // Writing through a transfer is always refused.
    throw CFileException(CFileException::accessDenied, EBADF, m_name);
}
