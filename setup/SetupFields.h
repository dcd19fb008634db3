#pragma once

#include <QLatin1StringView>

// The field names of the setup window's query (setup/SetupSql.h) besides
// the requisites, which its table of rows names each once (SetupUnit.cpp).
namespace tarvo::fields::setup {

// SETUP: the sales-tax rate, ten-thousandths.
inline constexpr QLatin1StringView Rate{"NsP"};

} // namespace tarvo::fields::setup
