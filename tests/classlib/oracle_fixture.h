// Reads tests/fixtures/data_streams_oracle.txt, the output of tests/oracle/DataStreamsOracle.java:
// "case NAME HEX" lines into `cases`, the "archive HEX" line into `archive` (raw bytes).
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

struct DataStreamsOracle {
    std::map<std::string, std::string> cases;  // name -> bytes
    std::string archive;

    // Turns each pair of hex digits into one byte; "-" stands for an empty byte string.
    static std::string unhex(const std::string& hex) {
        std::string out;
        if (hex == "-") return out;
        // Stops once fewer than two digits remain, so an odd trailing digit is dropped: "4a6"
        // gives the single byte 0x4A.
        for (size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        return out;
    }

    static DataStreamsOracle load() {
        DataStreamsOracle o;
        // If the fixture file is missing, the stream fails, the loop never runs, and load returns
        // empty cases and archive.
        std::ifstream in(std::filesystem::path(BRINDLEX_FIXTURES) / "data_streams_oracle.txt");
        std::string line;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string kind, name, hex;
            words >> kind;
            if (kind == "case") {
                words >> name >> hex;
                // A repeated case name keeps the bytes of its last line.
                o.cases[name] = unhex(hex);
            } else if (kind == "archive") {
                words >> hex;
                o.archive = unhex(hex);
            }
        }
        return o;
    }
};
