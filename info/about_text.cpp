#include "info/about_text.h"

#include "platform/string_list.h"

std::string AboutTitle(const std::vector<std::string>& strings) {
    return "About " + StringAt(strings, 7);
}

std::string AboutInfo(const std::vector<std::string>& strings) {
    // Read one at a time, in this order, so that a short list fails at the same index.
    std::string info = StringAt(strings, 7);
    info += " v" + StringAt(strings, 2) + '\r';
    info += StringAt(strings, 4) + '\r';
    info += StringAt(strings, 9);
    return info;
}

std::string AboutLicence(const std::vector<std::string>& strings) {
    return StringAt(strings, 5);
}
