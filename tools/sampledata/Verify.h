#pragma once
#include <string>

#include "Bank.h"

// Reads the bank file written for bank back through the runtime library's bank reader and the decoders of
// each entry's kind; Fail()s on the first entry count, kind, frame count or content that does not match.
void VerifyBank(const std::string& folder, const BuiltBank& bank);
