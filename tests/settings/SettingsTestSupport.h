#pragma once
// A fresh folder per test with a settings file in it, removed afterwards.
#include <string>

#include "chartfiles/TempFolder.h"

namespace quorvel::test {

class Scratch : public TempFolder {
public:
    std::string Ini() const { return Path() + "/Quorvel 8 Lite.ini"; }
};

}  // namespace quorvel::test
