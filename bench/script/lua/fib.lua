-- Recursive calls: the naive Fibonacci recursion.
local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end

io.write(string.format("fib(35) = %d\n", fib(35)))
