// Lists of use names, for two windows that share most of their controls.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace rqau::withholding {

using Names = std::vector<std::string>;

inline Names in_order(std::initializer_list<Names> lists) {
    Names all;
    for (const Names& list : lists) all.insert(all.end(), list.begin(), list.end());
    return all;
}

}  // namespace rqau::withholding
