#pragma once
// The client settings (brand's qkclt.ini) that market data reads on its hot paths: every live quote
// asks for the trading day and the session minutes, so the values are read from the settings file
// once and kept; Reload reads them again (after the company folder changed, and in tests).
// Thread-safe.

namespace pxr9::marketdata {

class ClientSettings final
{
public:
    ClientSettings() = delete;

    // [FUNCCTL] "uptrend-1day" (default 1) is not 0: minute times count from the day before.
    [[nodiscard]] static bool UptrendOneDayBack();
    // [FUNCCTL] "kline-8hour" (default 1) is not 0: delivered codes are stamped 8 hours older.
    [[nodiscard]] static bool KLineEightHours();
    // [CONFIGVALUE] "timespan-foreign" (default 21600).
    [[nodiscard]] static int ForeignTimeSpan();
    // [CONFIGVALUE] "firstqueryid" (default 3223601).
    [[nodiscard]] static int FirstQueryId();
    // [CONFIGVALUE] "company-mode" (default 0), the symbols' visibility mask of this brand.
    [[nodiscard]] static int CompanyMode();

    // Drops the kept values; the next reads go to the file.
    static void Reload();
};

} // namespace pxr9::marketdata
