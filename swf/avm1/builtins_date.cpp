// Date: milliseconds since 1970 UTC; local time as the machine keeps it.
#include <cmath>
#include <ctime>

#include "swf/avm1/builtins.h"
#include "swf/clock.h"
#include "swf/timeline.h"

namespace swf::avm1 {
namespace {

double nowMs(Vm& vm) {
    // Wall time at the movie's start plus the movie clock since, so a paused clock stops
    // the dates too.
    static const double wallAtStart =
        static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::system_clock::now().time_since_epoch())
                                .count());
    return wallAtStart + static_cast<double>(vm.clock().nowMs() - vm.context().startMs);
}

double dateOf(CallArgs& c) {
    auto* p = dynamic_cast<PrimitiveObject*>(c.self.object());
    return p && p->value.isNumber() ? p->value.n : NAN;
}

// Times beyond 100 million days either side of 1970 are no date.
double timeClip(double t) {
    return std::fabs(t) <= 8.64e15 ? std::trunc(t) : NAN;
}

void setDate(CallArgs& c, double t) {
    if (auto* p = dynamic_cast<PrimitiveObject*>(c.self.object()))
        p->value = Value::number(timeClip(t));
}

struct Parts {
    double year, month, day, hours, minutes, seconds, ms, weekday;
};

Parts split(double t, bool utc) {
    std::time_t secs = static_cast<std::time_t>(std::floor(t / 1000));
    std::tm tm{};
    if (utc)
        gmtime_r(&secs, &tm);
    else
        localtime_r(&secs, &tm);
    double ms = t - std::floor(t / 1000) * 1000;
    return {double(tm.tm_year + 1900),
            double(tm.tm_mon),
            double(tm.tm_mday),
            double(tm.tm_hour),
            double(tm.tm_min),
            double(tm.tm_sec),
            ms,
            double(tm.tm_wday)};
}

double join(const Parts& p, bool utc) {
    if (!std::isfinite(p.year + p.month + p.day + p.hours + p.minutes + p.seconds + p.ms))
        return NAN;
    std::tm tm{};
    tm.tm_year = static_cast<int>(std::clamp(p.year, -270000.0, 270000.0)) - 1900;
    tm.tm_mon = static_cast<int>(std::clamp(p.month, -1e6, 1e6));
    tm.tm_mday = static_cast<int>(std::clamp(p.day, -1e7, 1e7));
    tm.tm_hour = static_cast<int>(std::clamp(p.hours, -1e8, 1e8));
    tm.tm_min = static_cast<int>(std::clamp(p.minutes, -1e8, 1e8));
    tm.tm_sec = static_cast<int>(std::clamp(p.seconds, -1e8, 1e8));
    tm.tm_isdst = -1;
    std::time_t secs = utc ? timegm(&tm) : std::mktime(&tm);
    return static_cast<double>(secs) * 1000 + p.ms;
}

Value dateCtor(Vm& vm, CallArgs& c) {
    double t;
    if (c.size() == 0) {
        t = nowMs(vm);
    } else if (c.size() == 1) {
        t = vm.toNumber(c.args[0]);
    } else {
        Parts p{
            argNumber(vm, c, 0), argNumber(vm, c, 1), argNumber(vm, c, 2, 1), argNumber(vm, c, 3),
            argNumber(vm, c, 4), argNumber(vm, c, 5), argNumber(vm, c, 6),    0};
        if (p.year >= 0 && p.year < 100) p.year += 1900;
        t = join(p, false);
    }
    if (!c.constructing) return Value::string(vm.toString(Value::number(t)));
    return Value::object(
        vm.make<PrimitiveObject>(vm.dateProto, Value::number(timeClip(t)), "Date"));
}

Value dateUTC(Vm& vm, CallArgs& c) {
    Parts p{argNumber(vm, c, 0), argNumber(vm, c, 1), argNumber(vm, c, 2, 1), argNumber(vm, c, 3),
            argNumber(vm, c, 4), argNumber(vm, c, 5), argNumber(vm, c, 6),    0};
    if (p.year >= 0 && p.year < 100) p.year += 1900;
    return Value::number(timeClip(join(p, true)));
}

#define DATE_GET(name, field, utc)                                       \
    Value name(Vm&, CallArgs& c) {                                       \
        double t = dateOf(c);                                            \
        return Value::number(std::isnan(t) ? NAN : split(t, utc).field); \
    }
DATE_GET(getFullYear, year, false)
DATE_GET(getMonth, month, false)
DATE_GET(getDate, day, false)
DATE_GET(getDay, weekday, false)
DATE_GET(getHours, hours, false)
DATE_GET(getMinutes, minutes, false)
DATE_GET(getSeconds, seconds, false)
DATE_GET(getMilliseconds, ms, false)
DATE_GET(getUTCFullYear, year, true)
DATE_GET(getUTCMonth, month, true)
DATE_GET(getUTCDate, day, true)
DATE_GET(getUTCDay, weekday, true)
DATE_GET(getUTCHours, hours, true)
DATE_GET(getUTCMinutes, minutes, true)
DATE_GET(getUTCSeconds, seconds, true)
#undef DATE_GET

Value getYear(Vm&, CallArgs& c) {
    double t = dateOf(c);
    return Value::number(std::isnan(t) ? NAN : split(t, false).year - 1900);
}

Value getTime(Vm&, CallArgs& c) {
    return Value::number(dateOf(c));
}

Value getTimezoneOffset(Vm&, CallArgs& c) {
    double t = dateOf(c);
    if (std::isnan(t)) return Value::number(NAN);
    Parts l = split(t, false);
    return Value::number((join(l, true) - t) / -60000);
}

#define DATE_SET(name, field)                          \
    Value name(Vm& vm, CallArgs& c) {                  \
        double t = dateOf(c);                          \
        Parts p = split(std::isnan(t) ? 0 : t, false); \
        p.field = argNumber(vm, c, 0, NAN);            \
        setDate(c, join(p, false));                    \
        return Value::number(dateOf(c));               \
    }
DATE_SET(setFullYear, year)
DATE_SET(setMonth, month)
DATE_SET(setDate, day)
DATE_SET(setHours, hours)
DATE_SET(setMinutes, minutes)
DATE_SET(setSeconds, seconds)
DATE_SET(setMilliseconds, ms)
#undef DATE_SET

Value setTime(Vm& vm, CallArgs& c) {
    setDate(c, argNumber(vm, c, 0, NAN));
    return Value::number(dateOf(c));
}

Value dateToString(Vm&, CallArgs& c) {
    double t = dateOf(c);
    if (std::isnan(t)) return Value::string("Invalid Date");
    std::time_t secs = static_cast<std::time_t>(std::floor(t / 1000));
    std::tm tm{};
    localtime_r(&secs, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a %b %e %H:%M:%S GMT%z %Y", &tm);
    return Value::string(buf);
}

Value dateValueOf(Vm&, CallArgs& c) {
    return Value::number(dateOf(c));
}

}  // namespace

void installDate(Vm& vm) {
    vm.dateProto = vm.make<PrimitiveObject>(vm.objectProto, Value::number(NAN), "Date");
    Object* p = vm.dateProto;
    const std::pair<const char*, NativeFn> fns[] = {
        {"getFullYear", getFullYear},
        {"getYear", getYear},
        {"getMonth", getMonth},
        {"getDate", getDate},
        {"getDay", getDay},
        {"getHours", getHours},
        {"getMinutes", getMinutes},
        {"getSeconds", getSeconds},
        {"getMilliseconds", getMilliseconds},
        {"getUTCFullYear", getUTCFullYear},
        {"getUTCMonth", getUTCMonth},
        {"getUTCDate", getUTCDate},
        {"getUTCDay", getUTCDay},
        {"getUTCHours", getUTCHours},
        {"getUTCMinutes", getUTCMinutes},
        {"getUTCSeconds", getUTCSeconds},
        {"getTime", getTime},
        {"getTimezoneOffset", getTimezoneOffset},
        {"setFullYear", setFullYear},
        {"setMonth", setMonth},
        {"setDate", setDate},
        {"setHours", setHours},
        {"setMinutes", setMinutes},
        {"setSeconds", setSeconds},
        {"setMilliseconds", setMilliseconds},
        {"setTime", setTime},
        {"toString", dateToString},
        {"valueOf", dateValueOf},
    };
    for (auto [name, fn] : fns) method(vm, p, name, fn);
    FunctionObject* date = defineClass(vm, "Date", dateCtor, p);
    method(vm, date, "UTC", dateUTC);
}

}  // namespace swf::avm1
