// The simulated server's account, login and base-data requests.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "tools/sim/MarketServer.h"
#include "tools/sim/SampleBaseData.h"
#include "tools/sim/SampleMarket.h"

namespace sim {

// The account the simulated server accepts, and what its login reply carries.
struct SimAccount {
    std::string UserName = "tolam8361";
    std::string Password = "583716";
    std::int64_t UserNumber = 80261;
    std::uint8_t AccountClass = 'A';
    std::int32_t NewestVersion = 1;       // the newest program version the server announces
    std::string Params = "a=1&x=77&xx=88";  // the login parameter text
    std::int32_t RefusalCode = 1002;      // wrong user name or password
};

// Login (type 1): accepts the account's name and password in a body of 122 bytes whose text
// fields are zero-terminated and zero-padded; refuses anything else with the account's code.
void RegisterLoginHandler(MarketServer& server, SimAccount account = {});

// The base-data downloads, whole and paged: code table (10001, 10901), ex-rights (10003, 10904),
// finance (10100, 10902), former names (10042, 10903) and board catalogs (10040, 10041).
// `plainWholeFiles`: the whole code table and finance file go out as their plain content, not packed.
void RegisterBaseDataHandlers(MarketServer& server, std::shared_ptr<const SampleBaseData> data,
                              bool plainWholeFiles = false);

}  // namespace sim
