;redcode-94
;name Paper
;author tests
;assert 1
len   equ 4
start mov #len, src
loop  mov <src, <dst
      jmn loop, src
      spl @dst, 0
      add #1777, dst
      jmp start, 0
src   dat #0, #0
dst   dat #0, #1600
      end start
