#pragma once
// A socket stream over bytes in memory: hands them out in small pieces and
// records every send, to test socket files without a peer.

#include "platform/SocketStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

class MemoryStream : public SocketStream {
public:
    MemoryStream(std::string incoming, size_t piece) : m_incoming(std::move(incoming)), m_piece(piece) {}

    size_t Receive(char* buffer, size_t count) override
    {
        const size_t n = std::min({count, m_piece, m_incoming.size() - m_position});
        std::memcpy(buffer, m_incoming.data() + m_position, n);
        m_position += n;
        return n;
    }
    void Send(const char* data, size_t count) override { sends->emplace_back(data, count); }

    // Shared, so that the record outlives the stream.
    std::shared_ptr<std::vector<std::string>> sends = std::make_shared<std::vector<std::string>>();

private:
    std::string m_incoming;
    size_t m_piece;
    size_t m_position = 0;
};
