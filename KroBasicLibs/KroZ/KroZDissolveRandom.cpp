#include "KroZDissolveRandom.h"

#include <mutex>
#include <random>

namespace {

struct DissolveSource {
    std::mutex lock;
    std::mt19937 engine{0};  // guarded by lock
};

DissolveSource& Source()
{
    static DissolveSource source;
    return source;
}

}  // namespace

void KroZDissolveRandom::Seed(uint32_t seed)
{
    DissolveSource& s = Source();
    std::lock_guard<std::mutex> guard(s.lock);
    s.engine.seed(seed);
}

uint32_t KroZDissolveRandom::Next()
{
    DissolveSource& s = Source();
    uint32_t raw;
    {
        std::lock_guard<std::mutex> guard(s.lock);
        raw = static_cast<uint32_t>(s.engine());
    }
    return raw >> 1;
}
