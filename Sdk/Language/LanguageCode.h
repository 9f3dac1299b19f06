#pragma once

namespace Brisel::Sdk {

// The SDK's languages. Stored as integers ("x_language", the country record): append only.
enum class LanguageCode : int {
    Eng = 0,
    Rus = 1,
    Zho = 2,
    Deu = 3,
    Spa = 4,
    Fra = 5,
    Ind = 6,
    Ita = 7,
    Jpn = 8,
    Kor = 9,
    Pol = 10,
    Por = 11,
    Ron = 12,
    Swe = 13,
    Tha = 14,
    Ukr = 15,
};

}  // namespace Brisel::Sdk
