#!/usr/bin/env python3
"""Generates the constant tables of the vector elementary functions.

    python3 tools/gen_vec_tables.py ln      > vector/kernels/YVecLnTable.h
    python3 tools/gen_vec_tables.py exp     > vector/kernels/YVecExpTable.h
    python3 tools/gen_vec_tables.py pow     > vector/kernels/YVecPowTables.h
    python3 tools/gen_vec_tables.py sincos  > vector/elementary/YSinCosTable.h
    python3 tools/gen_vec_tables.py reduce  > vector/elementary/YReduceLargeAngleTable.h

Logarithm, 65 rows {A, B, R, 0} for j = 0..64:
    R = the multiple of 1/256 nearest to 64 / (64 + j),
    A = -ln R rounded down to a multiple of 2^-14,
    B = -ln R - A rounded to the nearest float.
Exponential, 128 rows {T0, T1} for j = 0..127:
    T0 = 2^(j/128) rounded toward zero to a float,
    T1 = (2^(j/128) - T0) / T0 rounded to the nearest float.

Power, 257 rows {ln c, 1/c} with c = 1 + j/256, j = 0..256, and the 52
fraction bits of 2^(i/128), i = 0..127, all rounded to the nearest double.
Sine and cosine, 64 rows {C_lo, S, S_lo, C_hi} for a = j pi/32, j = 0..63:
    C_hi = the power of two nearest |cos a| with the sign of cos a (0 where
           cos a is 0), C_lo = cos a - C_hi rounded to double,
    S = sin a rounded to double, S_lo = sin a - S rounded to 24 bits;
and the three parts of pi/32 of the reduction of small angles.
Large-angle reduction, 50 chunks of (4/pi) 2^200: chunk j (1..49) holds its
binary digits of weights 2^(225 - 25j) down to 2^(201 - 25j), chunk 0 is 0;
and the parts of pi/4 of the Cody-Waite reduction and of the final product.

The values are computed with 60 significant digits (decimal module; pi and
the chunks of 4/pi with 450) and rounded once to single or double precision,
so no double rounding enters.
"""
import struct
import sys
from fractions import Fraction
from decimal import (Decimal, getcontext, localcontext, ROUND_FLOOR, ROUND_HALF_EVEN,
                     ROUND_DOWN)

getcontext().prec = 60


def compute_pi(digits):
    """pi by Machin's formula to `digits` significant digits."""
    with localcontext() as ctx:
        ctx.prec = digits + 10

        def arctan_inverse(n):
            x = Decimal(1) / n
            term, total, k = x, x, 1
            limit = Decimal(10) ** -(digits + 5)
            while abs(term) > limit:
                term *= -x * x
                k += 2
                total += term / k
            return total

        value = 16 * arctan_inverse(5) - 4 * arctan_inverse(239)
    return value  # all its digits, whatever the caller's precision


PI = compute_pi(60)


def binade(x):
    """e with 2^e <= |x| < 2^(e+1), for x != 0."""
    x = abs(x)
    e = 0
    while x >= 2:
        x /= 2
        e += 1
    while x < 1:
        x *= 2
        e -= 1
    return e


def float_bits(x, rounding):
    """Bit pattern of the float nearest x (or toward zero), for normal results."""
    if x == 0:
        return 0
    sign = 0x80000000 if x < 0 else 0
    e = binade(x)
    mant = (abs(x) / Decimal(2) ** e * (1 << 23)).to_integral_value(rounding=rounding)
    if mant == 1 << 24:
        mant //= 2
        e += 1
    assert -126 <= e <= 127
    return sign | ((e + 127) << 23) | (int(mant) - (1 << 23))


def ln_rows():
    rows = []
    for j in range(65):
        q, r = divmod(16384, 64 + j)
        assert 2 * r != 64 + j  # no ties
        k = q + (1 if 2 * r > 64 + j else 0)
        big_r = Decimal(k) / 256
        neg_ln = -big_r.ln()
        a = (neg_ln * 16384).to_integral_value(rounding=ROUND_FLOOR) / 16384
        b = neg_ln - a
        rows.append((float_bits(a, ROUND_HALF_EVEN), float_bits(b, ROUND_HALF_EVEN),
                     float_bits(big_r, ROUND_HALF_EVEN), 0))
    return rows


def exp_rows():
    rows = []
    two = Decimal(2)
    for j in range(128):
        value = two ** (Decimal(j) / 128)
        t0_bits = float_bits(value, ROUND_DOWN)
        mant = (t0_bits & 0x7FFFFF) | 0x800000
        t0 = Decimal(mant) / (1 << 23)  # value lies in [1, 2)
        rows.append((t0_bits, float_bits((value - t0) / t0, ROUND_HALF_EVEN)))
    return rows


def round_to_bits(x, bits, rounding=ROUND_HALF_EVEN):
    """x rounded to `bits` significant bits, exactly (as a Decimal)."""
    if x == 0:
        return Decimal(0)
    scale = Decimal(2) ** (bits - 1 - binade(x))
    return (x * scale).to_integral_value(rounding=rounding) / scale


def double_bits(x):
    """Bit pattern of the double nearest x (x exact as a Decimal; one rounding)."""
    return struct.unpack("<Q", struct.pack("<d", float(Fraction(x))))[0]


def double_of(bits):
    return Decimal(struct.unpack("<d", struct.pack("<Q", bits))[0])


def emit(name, comment, rows, columns):
    emit_header(comment)
    print()
    print(f"alignas(16) static const std::uint32_t {name}[{len(rows)}][{columns}] = {{")
    for j, row in enumerate(rows):
        cells = ", ".join(f"0x{v:08X}" for v in row)
        print(f"    {{{cells}}}, // {j}")
    print("};")


def pow_rows():
    rows = []
    for j in range(257):
        c = 1 + Decimal(j) / 256
        rows.append((double_bits(c.ln()), double_bits(1 / c)))
    fractions = []
    for i in range(128):
        fractions.append(double_bits(Decimal(2) ** (Decimal(i) / 128)) & ((1 << 52) - 1))
    return rows, fractions


def nearest_power_of_two(x):
    """The power of two nearest |x| in absolute distance (|x| in (0, 1])."""
    e = binade(x)
    low = Decimal(2) ** e
    return low if abs(x) < 3 * low / 2 else 2 * low


def sincos_rows(pi):
    rows = []
    for j in range(64):
        a = Decimal(j) * pi / 32
        # The zeros of this grid are exact: sin at j = 0, 32 and cos at j = 16, 48.
        s = Decimal(0) if j % 32 == 0 else sin(a)
        c = Decimal(0) if j % 32 == 16 else cos(a)
        c_hi = Decimal(0) if c == 0 else nearest_power_of_two(c).copy_sign(c)
        s_bits = double_bits(s)
        s_lo = round_to_bits(s - double_of(s_bits), 24)
        rows.append((double_bits(c - c_hi), s_bits, double_bits(s_lo), double_bits(c_hi)))
    return rows


def sin(x):
    with localcontext() as ctx:
        ctx.prec += 10
        term, total, k = x, x, 1
        while abs(term) > Decimal(10) ** -(ctx.prec + 5):
            term *= -x * x / ((k + 1) * (k + 2))
            k += 2
            total += term
    return +total


def cos(x):
    with localcontext() as ctx:
        ctx.prec += 10
        term, total, k = Decimal(1), Decimal(1), 0
        while abs(term) > Decimal(10) ** -(ctx.prec + 5):
            term *= -x * x / ((k + 1) * (k + 2))
            k += 2
            total += term
    return +total


def split(x, bits):
    """x as parts of the given significant bits (rounded to nearest) and a double rest."""
    parts = []
    for b in bits:
        part = round_to_bits(x, b)
        parts.append(double_bits(part))
        x -= part
    parts.append(double_bits(x))
    return parts


def check_split(parts, value, bits, name, within="1e-42"):
    total = sum(double_of(p) for p in parts)
    assert abs(total - value) < Decimal(within), name
    for part, b in zip(parts, bits):
        m = part & ((1 << 52) - 1)
        assert m == 0 or (m & -m).bit_length() - 1 >= 52 - (b - 1), name


def four_over_pi_chunks(pi):
    with localcontext() as ctx:
        ctx.prec = 450
        big = int((4 / pi * Decimal(2) ** 1224).to_integral_value(rounding=ROUND_FLOOR))
    chunks = [0]
    for j in range(1, 50):
        word = (big >> (1225 - 25 * j)) & ((1 << 25) - 1)
        chunks.append(double_bits(Decimal(word) * Decimal(2) ** (201 - 25 * j)))
    return chunks


def emit_header(comment):
    print("// Generated by tools/gen_vec_tables.py; do not edit.")
    print("//")
    for line in comment:
        print("// " + line if line else "//")
    print("// Included by the level units, so every level has its own copy.")
    print()
    print("#include <cstdint>")


def emit64(name, rows, labels=None):
    columns = len(rows[0]) if isinstance(rows[0], tuple) else 0
    shape = f"[{len(rows)}][{columns}]" if columns else f"[{len(rows)}]"
    print()
    print(f"alignas(16) static const std::uint64_t {name}{shape} = {{")
    for j, row in enumerate(rows):
        cells = ", ".join(f"0x{v:016X}" for v in (row if columns else (row,)))
        label = labels[j] if labels else str(j)
        print(f"    {{{cells}}}, // {label}" if columns else f"    {cells}, // {label}")
    print("};")


def emit_constants(constants):
    print()
    for name, bits, note in constants:
        value = repr(struct.unpack("<d", struct.pack("<Q", bits))[0])
        print(f"static constexpr std::uint64_t {name} = 0x{bits:016X}; // {value}{note}")


def main():
    which = sys.argv[1] if len(sys.argv) > 1 else ""
    if which == "ln":
        emit("YVecLnTable",
             ["Rows {A, B, R, 0} of the logarithm, j = 0..64: R near 1 / (1 + j/64) on a",
              "grid of 1/256, A + B = -ln R with A on a grid of 2^-14."],
             ln_rows(), 4)
    elif which == "exp":
        emit("YVecExpTable",
             ["Rows {T0, T1} of the exponential, j = 0..127: T0 = 2^(j/128) rounded",
              "toward zero, T1 its relative remainder, so 2^(j/128) = T0 (1 + T1)."],
             exp_rows(), 2)
    elif which == "pow":
        rows, fractions = pow_rows()
        emit_header(["The power's logarithm rows {ln c, 1/c} for c = 1 + j/256, j = 0..256, and",
                     "the 52 fraction bits of 2^(i/128), i = 0..127, each the nearest double."])
        emit64("YVecPowLnTable", rows)
        emit64("YVecPowExp2Fractions", fractions)
    elif which == "sincos":
        pi = compute_pi(450)
        bits = [31, 32]
        parts = split(pi / 32, bits)
        check_split(parts, pi / 32, bits, "pi/32", "1e-38")
        emit_header(["Rows {C_lo, S, S_lo, C_hi} of the angles j pi/32, j = 0..63: C_hi the",
                     "power of two nearest cos (0 where cos is 0), C_lo the rest of cos, S + S_lo",
                     "sin with S_lo to 24 bits; and pi/32 in three parts (31 and 32 significant",
                     "bits, then the rest)."])
        emit64("YSinCosTable", sincos_rows(pi))
        emit_constants([("YSinCosInvStep", double_bits(32 / pi), ", 32/pi")] +
                       [(f"YSinCosStep{k + 1}", p, "") for k, p in enumerate(parts)])
    elif which == "reduce":
        pi = compute_pi(450)
        a_bits = [27, 28, 27]
        a = split(pi / 4, a_bits)
        check_split(a, pi / 4, a_bits, "A")
        # The five-part split as chosen for the reduction (not all parts rounded
        # to nearest); checked like the others.
        b_bits = [20, 21, 20, 20]
        b = [double_bits(Decimal(v)) for v in
             ("0.7853975296020508", "6.337954800983425e-07", "-8.256991011063031e-14",
              "-6.675151087907452e-20", "8.223128468162129e-27")]
        check_split(b, pi / 4, b_bits, "B")
        pio4 = split(pi / 4, [23, 53])
        check_split(pio4, pi / 4, [23, 53], "pi/4", "1e-39")
        emit_header(["Chunks of (4/pi) 2^200 for the reduction of large angles: chunk j = 1..49",
                     "holds the binary digits of weights 2^(225 - 25j) down to 2^(201 - 25j),",
                     "chunk 0 is 0, so every product with a 26-bit number is exact; and pi/4 in",
                     "parts for the reductions below 2^30 (four parts of 27, 28, 27 bits and",
                     "the rest below 2^23, five of 20, 21, 20, 20 bits and the rest above) and",
                     "as a 23-bit high part, a double and the rest, for the product with the",
                     "fraction."])
        emit64("YFourOverPiChunks", four_over_pi_chunks(pi))
        emit_constants([("YReduceFourOverPi", double_bits(4 / pi), ", 4/pi")] +
                       [(f"YReduceA{k + 1}", p, "") for k, p in enumerate(a)] +
                       [(f"YReduceB{k + 1}", p, "") for k, p in enumerate(b)] +
                       [("YReducePio4Hi", pio4[0], ""), ("YReducePio4Lo", pio4[1], ""),
                        ("YReducePio4Lo2", pio4[2], "")])
    else:
        sys.exit("usage: gen_vec_tables.py ln|exp|pow|sincos|reduce")


if __name__ == "__main__":
    main()
