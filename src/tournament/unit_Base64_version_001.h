// Standard base64 (RFC 4648: the alphabet A-Z a-z 0-9 + /, '=' padding):
// the core maps' layers in the tournament's JSON. Stateless; any thread.
#ifndef VELDERAN_TOURNAMENT_UNIT_BASE64_VERSION_001_H_
#define VELDERAN_TOURNAMENT_UNIT_BASE64_VERSION_001_H_

#include <cstdint>
#include <string>
#include <vector>

// `bytes` as base64, padded to a multiple of four characters.
std::string EncodeBase64(const std::vector<uint8_t>& bytes);
// True, with `bytes` the decoded bytes, when `text` is base64 with its
// padding; false (with `bytes` cleared or partly filled) otherwise.
bool DecodeBase64(const std::string& text, std::vector<uint8_t>& bytes);

#endif  // VELDERAN_TOURNAMENT_UNIT_BASE64_VERSION_001_H_
