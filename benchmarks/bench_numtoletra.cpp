// Conversions per second of NumToLetra on one thread, over a million amounts
// of every size (0 to twelve whole digits, any fraction), both languages and
// both genders. Prints the best of a few rounds.
#include "bills/UNumToLetra.h"

#include <QElapsedTimer>
#include <QRandomGenerator>

#include <cstdio>
#include <vector>

namespace {

struct Call
{
    qint16 language;
    qint16 gender;
    Money amount;
};

std::vector<Call> variedCalls(int count)
{
    QRandomGenerator random(7);
    std::vector<Call> calls;
    calls.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int digits = random.bounded(0, 13);
        qint64 whole = 0;
        for (int d = 0; d < digits; ++d)
            whole = whole * 10 + random.bounded(10);
        const qint64 fraction = random.bounded(4) == 0 ? 0 : random.bounded(Money::Scale);
        calls.push_back({qint16(1 + random.bounded(2)), qint16(1 + random.bounded(2)),
                         Money::fromTenThousandths(whole * Money::Scale + fraction)});
    }
    return calls;
}

} // namespace

int main()
{
    constexpr int Count = 1'000'000;
    constexpr int Rounds = 5;
    const std::vector<Call> calls = variedCalls(Count);

    qint64 best = 0;
    qsizetype characters = 0;
    for (int round = 0; round < Rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (const Call &call : calls)
            characters += NumToLetra(call.language, call.gender, call.amount).size();
        const qint64 elapsed = timer.nsecsElapsed();
        if (best == 0 || elapsed < best)
            best = elapsed;
    }

    std::printf("NumToLetra: %d varied amounts, best of %d rounds: %.1f ms, %.2f million conversions/s "
                "(%.0f ns each; %lld characters written)\n",
                Count, Rounds, best / 1e6, Count / (best / 1e9) / 1e6, double(best) / Count,
                static_cast<long long>(characters));
    return 0;
}
