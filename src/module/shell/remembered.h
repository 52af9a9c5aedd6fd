// What a run asks for every employee, and reads only once.
#pragma once

#include <map>

namespace rqau::shell {

// The answer known for the key, which `read` gives the first time. A read that throws leaves none.
template <class Key, class Answer, class Read>
const Answer& remembered(std::map<Key, Answer>& known,
                         const typename std::map<Key, Answer>::key_type& key, Read read) {
    auto found = known.find(key);
    if (found == known.end()) found = known.emplace(key, read()).first;
    return found->second;
}

}  // namespace rqau::shell
