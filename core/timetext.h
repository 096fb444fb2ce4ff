#pragma once

#include <QString>
#include <cstdint>

// The time text of a whole number of seconds: "mm:ss", or "hh:mm:ss" from one hour on. Each
// part below 10 gets a leading "0"; larger values are written in full ("100:00:00").
QString timeText(int32_t seconds);
