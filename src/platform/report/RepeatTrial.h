#pragma once
// Whether keeping values for their repeats pays off down a column: a
// column whose values do not repeat (a register's numbers, one name per
// row) only pays for the comparing and keeping. Decided after a trial of
// 64 looks; kept up while at least one look in eight finds a repeat.

namespace drav::report {

struct RepeatTrial {
    int looked = 0;
    int found = 0;

    void look(bool repeated) {
        ++looked;
        found += repeated ? 1 : 0;
    }
    bool worthIt() const { return looked < kTrial || found * kMinHitShare >= looked; }

    static constexpr int kTrial = 64;
    static constexpr int kMinHitShare = 8;
};

} // namespace drav::report
