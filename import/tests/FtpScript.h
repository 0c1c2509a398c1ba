/*
 * Script hands ScriptedPeer a callback bound to this object, so a test sets files and the replies
 * beforehand and reads commands and stored afterwards. The callback answers one control connection
 * line by line, picking each reply by the verb before the first space, and stops at QUIT or when
 * ReadLine gives an empty string. Every PASV opens a fresh listener that replaces the last one,
 * and RETR and STOR each take one data connection from it, so a client sends PASV before every
 * transfer.
 */
#pragma once
// A scripted FTP server for the URL tests: greets, logs in, answers PASV with
// an address that is not the server's (clients must use the control host),
// sends files and keeps what is stored. Every command line is recorded.

#include "import/tests/ScriptedPeer.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct FtpScript {
    std::string greeting = "220-Welcome\r\nto the test server\r\n220 ready\r\n";
    std::string passReply = "230 Logged in\r\n";
    std::map<std::string, std::string> files;

    std::vector<std::string> commands;
    std::string stored;

    ScriptedPeer::Script Script()
    {
        return [this](PeerConnection& c) {
            c.Send(greeting);
            std::unique_ptr<PeerListener> data;
            for (std::string line = c.ReadLine(); !line.empty(); line = c.ReadLine()) {
                commands.push_back(line);
                const std::string verb = line.substr(0, line.find(' '));
                // Everything after the first space: "RETR a b.txt" gives "a b.txt", while a bare
                // "PWD" has no space, so the verb is the whole line and the argument is empty.
                const std::string argument = line.size() > verb.size() + 1 ? line.substr(verb.size() + 1) : "";
                if (verb == "USER") {
                    c.Send("331 Password required\r\n");
                } else if (verb == "PASS") {
                    c.Send(passReply);
                } else if (verb == "PWD") {
                    c.Send("257 \"/\"\r\n");
                } else if (verb == "TYPE") {
                    c.Send("200 Type set\r\n");
                } else if (verb == "PASV") {
                    data = std::make_unique<PeerListener>();
                    const int port = data->Port();
                    // The port goes out as its high and low byte: port 50000 is sent as 195,80,
                    // since 195 × 256 + 80 = 50000.
                    c.Send("227 Entering Passive Mode (10,1,2,3," + std::to_string(port / 256) + ","
                           + std::to_string(port % 256) + ")\r\n");
                } else if (verb == "SIZE") {
                    const auto file = files.find(argument);
                    c.Send(file == files.end() ? "550 No such file\r\n"
                                               : "213 " + std::to_string(file->second.size()) + "\r\n");
                } else if (verb == "RETR") {
                    const auto file = files.find(argument);
                    if (file == files.end() || data == nullptr) {
                        c.Send("550 No such file\r\n");
                        // A missing file or no earlier PASV gets 550 without any 150, and the
                        // session carries on.
                        continue;
                    }
                    c.Send("150 Opening data connection\r\n");
                    PeerConnection transfer(data->Accept());
                    transfer.Send(file->second);
                    // Closing before the 226 reply ends the data stream, so the client has the
                    // whole file by the time it sees the reply.
                    transfer.Close();
                    c.Send("226 Transfer complete\r\n");
                } else if (verb == "STOR") {
                    c.Send("150 Ready\r\n");
                    PeerConnection transfer(data->Accept());
                    // Only the bytes of the most recent STOR are kept.
                    stored = transfer.ReadToEnd();
                    c.Send("226 Stored\r\n");
                } else if (verb == "QUIT") {
                    c.Send("221 Bye\r\n");
                    return;
                } else {
                    c.Send("500 Unknown command\r\n");
                }
            }
        };
    }
};
