! Writes a Brisel binary molecule file from a plan written by make_brisel.py:
!     gfortran -fconvert=big-endian -o write_brisel write_brisel.f90
!     write_brisel plan.txt out.qrf
! Sequential unformatted records, big-endian. Integers of the arrays and of the
! ORDER entries are 16-bit in version 3.3 and 32-bit in version 98.
!
! The plan: a line "version na nb nc" (3 or 98); na lines of a segment name
! (A4); nb lines of a residue (A6 number, A4 name, segment, x, y, z); nc lines
! of an atom (A6 name, residue, type code, charge, x, y, z); then keyword
! lines up to "END":
!     CONNECT n      a header of count n and a record of 2n 32-bit integers
!     BVALUE n       a header of count n and a record of n reals
!     ORDER n        a header of count n, then n plan lines "code atom atom"
!                    written as one record of 3n integers
!     TEXT word n    a header of keyword word, then n plan lines of 80
!                    characters, one record each
! Counts below 0 or above 10,000,000 write records 1 and 2 only.
program write_brisel
  implicit none
  character(len=512) :: plan_file, out_file
  character(len=256) :: line
  character(len=10) :: signature, word
  character(len=80) :: text
  character(len=4), allocatable :: seg_name(:), res_name(:)
  character(len=6), allocatable :: res_number(:), atom_name(:)
  integer, allocatable :: res_seg(:), atom_res(:), atom_type(:), entries(:), zeros(:)
  real(4), allocatable :: rx(:), ry(:), rz(:), ax(:), ay(:), az(:), charge(:), values(:)
  integer :: version, na, nb, nc, i, n, p, u

  call get_command_argument(1, plan_file)
  call get_command_argument(2, out_file)
  open(newunit=p, file=trim(plan_file), status='old', action='read')
  open(newunit=u, file=trim(out_file), form='unformatted', access='sequential', &
       status='replace', action='write')

  read(p, *) version, na, nb, nc
  if (version == 3) then
    signature = 'BRISELR3.3'
  else
    signature = 'BRISELR98 '
  end if
  write(u) na, nb, nc, signature, repeat(' ', 200)
  write(u) 'Written by write_brisel' // repeat(' ', 57)
  if (min(na, nb, nc) < 0 .or. max(na, nb, nc) > 10000000) then
    close(u)
    stop
  end if

  allocate(seg_name(na), res_number(nb), res_name(nb), res_seg(nb), rx(nb), ry(nb), rz(nb))
  allocate(atom_name(nc), atom_res(nc), atom_type(nc), charge(nc), ax(nc), ay(nc), az(nc))
  do i = 1, na
    read(p, '(A4)') seg_name(i)
  end do
  do i = 1, nb
    read(p, '(A6,A4,I8,3F12.4)') res_number(i), res_name(i), res_seg(i), rx(i), ry(i), rz(i)
  end do
  do i = 1, nc
    read(p, '(A6,2I8,4F12.4)') atom_name(i), atom_res(i), atom_type(i), charge(i), ax(i), ay(i), az(i)
  end do

  write(u) seg_name
  allocate(zeros(max(na, nb)))
  zeros = 0
  call write_ints(zeros(1:na))
  call write_ints(zeros(1:na))
  write(u) res_number
  write(u) res_name
  call write_ints(zeros(1:nb))
  call write_ints(zeros(1:nb))
  call write_ints(res_seg)
  write(u) rx
  write(u) ry
  write(u) rz
  write(u) zeros(1:nb)
  write(u) ax
  write(u) ay
  write(u) az
  write(u) atom_name
  call write_ints(atom_res)
  call write_ints(atom_type)
  write(u) charge

  do
    read(p, '(A)') line
    read(line, *) word
    select case (trim(word))
    case ('END')
      exit
    case ('CONNECT')
      read(line, *) word, n
      call write_header('CONNECT', n)
      allocate(entries(2 * n))
      entries = 1
      write(u) entries
      deallocate(entries)
    case ('BVALUE')
      read(line, *) word, n
      call write_header('BVALUE', n)
      allocate(values(n))
      values = 20.0
      write(u) values
      deallocate(values)
    case ('ORDER')
      read(line, *) word, n
      call write_header('ORDER', n)
      allocate(entries(3 * n))
      do i = 1, n
        read(p, *) entries(3 * i - 2), entries(3 * i - 1), entries(3 * i)
      end do
      call write_ints(entries)
      deallocate(entries)
    case ('TEXT')
      read(line, *) word, word, n
      call write_header(word, n)
      do i = 1, n
        read(p, '(A80)') text
        write(u) text
      end do
    end select
  end do
  close(u)
  close(p)

contains

  subroutine write_ints(array)
    integer, intent(in) :: array(:)
    if (version == 3) then
      write(u) int(array, kind=2)
    else
      write(u) array
    end if
  end subroutine write_ints

  subroutine write_header(keyword, count)
    character(len=*), intent(in) :: keyword
    integer, intent(in) :: count
    character(len=10) :: padded
    padded = keyword
    write(u) padded, '    ', count, repeat(' ', 100)
  end subroutine write_header

end program write_brisel
