-- Integer arrays and recursion: quicksort of pseudo-random numbers, then a checksum.
local N = 300000
local data = {}
local seed = 42

local function nextRandom()
  seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
  return (seed >> 8) & 0xFFFFFF
end

local function quicksort(lo, hi)
  while lo < hi do
    local pivot = data[(lo + hi) // 2]
    local i, j = lo, hi
    while i <= j do
      while data[i] < pivot do i = i + 1 end
      while data[j] > pivot do j = j - 1 end
      if i <= j then
        data[i], data[j] = data[j], data[i]
        i = i + 1
        j = j - 1
      end
    end
    if j - lo < hi - i then
      quicksort(lo, j)
      lo = i
    else
      quicksort(i, hi)
      hi = j
    end
  end
end

local check, ordered = 0, 1
for _ = 1, 3 do
  for i = 1, N do data[i] = nextRandom() end
  quicksort(1, N)
  for i = 2, N do
    if data[i - 1] > data[i] then ordered = 0 end
  end
  for i = 1, N, 1000 do check = (check * 31 + data[i]) & 0xFFFFFFFF end
end
io.write(string.format("sorted %d check %d\n", ordered, check))
