/*
 * Wraps MPFR to give the tests reference values of sine, cosine and power, and the error of an
 * angle reduction. Inputs enter exactly, at the precision of their type. The work is done in more
 * bits and rounded to the return type at the end, except that the float power works in float's own
 * precision and exponent range.
 */
#include "tests/vector/YVecMpfrReference.h"

#include <mpfr.h>

#include <cmath>
#include <limits>

namespace
{

// An MPFR number of the given precision, cleared when it goes.
class Number
{
public:
    explicit Number(mpfr_prec_t bits) { mpfr_init2(value_, bits); }
    ~Number() { mpfr_clear(value_); }
    // A copy would make two destructors clear the same MPFR storage.
    Number(const Number&) = delete;
    Number& operator=(const Number&) = delete;
    mpfr_ptr get() { return value_; }

private:
    mpfr_t value_;
};

constexpr mpfr_prec_t Bits = 200;

template <typename Function> long double Exact(double x, Function function)
{
    Number in(53), out(Bits);
    mpfr_set_d(in.get(), x, MPFR_RNDN);
    function(out.get(), in.get(), MPFR_RNDN);
    return mpfr_get_ld(out.get(), MPFR_RNDN);
}

template <typename Function> float Nearest(float x, Function function)
{
    Number in(24), out(Bits);
    mpfr_set_flt(in.get(), x, MPFR_RNDN);
    function(out.get(), in.get(), MPFR_RNDN);
    return mpfr_get_flt(out.get(), MPFR_RNDN);
}

} // namespace

long double YVecExactSin(double x)
{
    return Exact(x, mpfr_sin);
}

long double YVecExactCos(double x)
{
    return Exact(x, mpfr_cos);
}

long double YVecExactPow(double x, double y)
{
    Number base(53), exponent(53), out(Bits);
    mpfr_set_d(base.get(), x, MPFR_RNDN);
    mpfr_set_d(exponent.get(), y, MPFR_RNDN);
    mpfr_pow(out.get(), base.get(), exponent.get(), MPFR_RNDN);
    return mpfr_get_ld(out.get(), MPFR_RNDN);
}

float YVecNearestSin(float x)
{
    return Nearest(x, mpfr_sin);
}

float YVecNearestCos(float x)
{
    return Nearest(x, mpfr_cos);
}

float YVecNearestPow(float x, float y)
{
    // The float range's subnormals round correctly only within its exponent range.
    const mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    // MPFR significands lie in [0.5, 1), so exponent -148 reaches down to the least denormal, 0.5
    // * 2^-148 = 2^-149, and 128 up to values just below 2^128.
    mpfr_set_emin(-148);
    mpfr_set_emax(128);
    // The result has float's 24 bits, because mpfr_subnormalize needs the rounding direction of
    // that very precision to avoid rounding twice.
    Number base(24), exponent(24), out(24);
    mpfr_set_flt(base.get(), x, MPFR_RNDN);
    mpfr_set_flt(exponent.get(), y, MPFR_RNDN);
    const int inexact = mpfr_pow(out.get(), base.get(), exponent.get(), MPFR_RNDN);
    mpfr_subnormalize(out.get(), inexact, MPFR_RNDN);
    const float result = mpfr_get_flt(out.get(), MPFR_RNDN);
    // The exponent range is MPFR's global state, so the caller's must be put back before
    // returning.
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return result;
}

double YVecReductionError(double x, double high, double low, std::int32_t quadrant)
{
    // Enough bits for every double: its exponent, and 100 more below the reduced angle.
    constexpr mpfr_prec_t Wide = 1300;
    Number halfPi(Wide), k(Wide), reduced(Wide), t(Wide), sum(Wide);
    mpfr_const_pi(halfPi.get(), MPFR_RNDN);
    mpfr_div_2ui(halfPi.get(), halfPi.get(), 1, MPFR_RNDN);
    mpfr_set_d(t.get(), x, MPFR_RNDN);
    mpfr_div(t.get(), t.get(), halfPi.get(), MPFR_RNDN);
    mpfr_rint(k.get(), t.get(), MPFR_RNDN);
    mpfr_sub(t.get(), t.get(), k.get(), MPFR_RNDN); // distance from the nearest multiple
    const double offset = mpfr_get_d(t.get(), MPFR_RNDN);
    double best = std::numeric_limits<double>::infinity();
    for (int step = -1; step <= 1; ++step)
    {
        // Near a tie either neighbour will do: at an offset of 0.4999999 the adjacent multiples
        // are tried too, at 0.3 only k itself.
        if (step != 0 && std::fabs(std::fabs(offset) - 0.5) > 1e-6)
        {
            continue;
        }
        Number candidate(Wide);
        mpfr_add_si(candidate.get(), k.get(), step, MPFR_RNDN);
        Number four(Wide);
        mpfr_fmod_ui(four.get(), candidate.get(), 4, MPFR_RNDN);
        long remainder = mpfr_get_si(four.get(), MPFR_RNDN);
        if (remainder < 0)
        {
            // The remainder takes the sign of the dividend: k = -1 gives -1, which is quadrant 3.
            remainder += 4;
        }
        if (remainder != quadrant)
        {
            continue;
        }
        mpfr_mul(reduced.get(), candidate.get(), halfPi.get(), MPFR_RNDN);
        // x and k pi/2 cancel almost entirely, hence the subtraction in 1300 bits.
        mpfr_set_d(sum.get(), x, MPFR_RNDN);
        mpfr_sub(reduced.get(), sum.get(), reduced.get(), MPFR_RNDN); // x - k pi/2
        mpfr_set_d(sum.get(), high, MPFR_RNDN);
        mpfr_add_d(sum.get(), sum.get(), low, MPFR_RNDN);
        mpfr_sub(sum.get(), sum.get(), reduced.get(), MPFR_RNDN);
        best = std::fmin(best, std::fabs(mpfr_get_d(sum.get(), MPFR_RNDN)));
    }
    return best;
}
