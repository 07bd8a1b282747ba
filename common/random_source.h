#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace orv {

// Uniform numbers for everything outside a run (patient drawing, seeds,
// triage casualties). Runs draw from their own seeded generator instead.
class RandomSource {
  public:
    virtual ~RandomSource() = default;
    // A number in [0, 1).
    virtual double next() = 0;
};

class StdRandomSource final : public RandomSource {
  public:
    StdRandomSource() : engine_(std::random_device{}()) {}
    explicit StdRandomSource(std::uint64_t seed) : engine_(seed) {}
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }

  private:
    std::mt19937_64 engine_;
};

// Returns the given values in turn, starting over at the end; for tests.
class SequenceRandomSource final : public RandomSource {
  public:
    explicit SequenceRandomSource(std::vector<double> values) : values_(std::move(values)) {}
    double next() override {
        if (values_.empty()) return 0.0;
        const double v = values_[index_ % values_.size()];
        ++index_;
        return v;
    }

  private:
    std::vector<double> values_;
    std::size_t index_ = 0;
};

}  // namespace orv
