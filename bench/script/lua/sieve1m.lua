-- Integer loops over an array: the sieve of Eratosthenes over 1 000 000 elements, ten rounds.
local flags = {}

local function sieve(n)
  for i = 2, n do flags[i] = true end
  local i = 2
  while i * i <= n do
    if flags[i] then
      for j = i * i, n, i do flags[j] = false end
    end
    i = i + 1
  end
  local count = 0
  for k = 2, n do
    if flags[k] then count = count + 1 end
  end
  return count
end

local total = 0
for _ = 1, 10 do total = total + sieve(1000000) end
io.write(string.format("primes %d\n", total))
