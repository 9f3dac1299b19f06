#pragma once

#include <clocale>
#include <locale>
#include <string>

// A comma-decimal device locale, as a German phone sets it, for the lifetime of the object. The
// C++ global locale is built here from a numpunct facet, so it needs nothing installed on the
// machine; the C library's own locale can only be switched where the system has such a locale.
class CommaLocale {
public:
    CommaLocale()
        : previousCpp_(std::locale::global(std::locale(std::locale::classic(), new CommaDecimal))),
          previousC_(CurrentCLocale()) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "nb_NO.UTF-8", "ru_RU.UTF-8"}) {
            if (std::setlocale(LC_ALL, name)) {
                cLibraryToo_ = true;
                break;
            }
        }
    }
    ~CommaLocale() {
        std::locale::global(previousCpp_);
        std::setlocale(LC_ALL, previousC_.c_str());
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool CLibraryToo() const { return cLibraryToo_; }

private:
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
        char do_thousands_sep() const override { return '.'; }
        std::string do_grouping() const override { return "\3"; }
    };
    static std::string CurrentCLocale() {
        const char* current = std::setlocale(LC_ALL, nullptr);
        return current ? current : "C";
    }

    std::locale previousCpp_;
    std::string previousC_;
    bool cLibraryToo_ = false;
};
